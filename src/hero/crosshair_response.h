#pragma once

#include "world/collision/response.h"

namespace hero {

class Hero;

// The lock box reaching 300 units ahead of the ship: hands the targets it meets to the
// missile launcher, which decides whether a lock is taken.
class CrosshairResponse : public Response {
public:
    explicit CrosshairResponse(Hero* owner) : hero(owner) {}

    void onCollide(CollisionBox* own, CollisionBox* other) override;

    Hero* hero;
};

}  // namespace hero
