#pragma once

#include "world/collision/response.h"

// A mini missile dies at its first contact (the ship, or a ship laser shot); other enemy
// missiles fly on.
class MissileResponse : public Response {
public:
    void onCollide(CollisionBox* self, CollisionBox* other) override;
};
