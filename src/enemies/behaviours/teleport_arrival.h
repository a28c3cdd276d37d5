#pragma once

#include "enemies/behaviours/coming_behavior.h"
#include "enemies/behaviours/teleport_fade.h"

// Fades in on the spot, facing the player (coming type 8).
class TeleportArrival : public TeleportFade<ComingBehavior> {
public:
    void start(Enemy* enemy) override;
};
