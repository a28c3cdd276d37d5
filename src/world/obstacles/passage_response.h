#pragma once

#include "world/collision/response.h"

// The passage box of an obstacle, flown through: its passage part fades away. The ship's own
// response pays for it.
class PassageResponse : public Response {
public:
    void onCollide(CollisionBox* own, CollisionBox* other) override;
};
