#pragma once

#include "world/collision/response.h"

namespace hero {

class Hero;

// The ship's body and wall boxes: a passage flown through, a star collected, or a hit.
class HeroResponse : public Response {
public:
    explicit HeroResponse(Hero* owner) : hero(owner) {}

    void onCollide(CollisionBox* own, CollisionBox* other) override;

    Hero* hero;
};

}  // namespace hero
