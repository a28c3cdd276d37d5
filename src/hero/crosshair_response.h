#pragma once

#include "world/response.h"

namespace hero {

class Hero;

// The lock box reaching 300 units ahead of the ship: hands the targets it meets to the
// missile launcher.
class CrosshairResponse : public Response {
public:
    explicit CrosshairResponse(Hero* owner) : hero(owner) {}

    Hero* hero;
};

}  // namespace hero
