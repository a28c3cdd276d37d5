#pragma once

#include "world/collision/response.h"

// Turns the ship's lasers and missiles into hits on the enemy owning the box, and notes
// whether the ship's lock-on box is touching it.
class EnemyResponse : public Response {
public:
    void onCollide(CollisionBox* own, CollisionBox* other) override;
};
