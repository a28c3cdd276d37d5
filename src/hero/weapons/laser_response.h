#pragma once

#include "world/collision/response.h"

// The ship's laser shot vanishes at its first contact.
class LaserResponse : public Response {
public:
    void collide(CollisionBox* self, CollisionBox* other, btPersistentManifold* manifold) override;
};
