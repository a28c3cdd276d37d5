#pragma once

#include "world/collision/response.h"

// Enemy laser shots and the dragon's missiles fly on through whatever they touch; only the
// other side reacts.
class LaserEnemyResponse : public Response {
public:
    void collide(CollisionBox* self, CollisionBox* other, btPersistentManifold* manifold) override;
};
