#pragma once

#include "enemies/behaviours/leaving_behavior.h"
#include "enemies/behaviours/teleport_fade.h"

// Fades out on the spot (leaving type 8): invisible and harmless, though still leaving.
class TeleportLeaving : public TeleportFade<LeavingBehavior> {
public:
    void start(Enemy* enemy) override;
};
