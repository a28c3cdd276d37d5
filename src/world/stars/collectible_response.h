#pragma once

#include "world/collision/response.h"

// A star touched by the ship's body: collected, and paid by the ship, once and only while the
// ship takes contacts.
class CollectibleResponse : public Response {
public:
    void onCollide(CollisionBox* own, CollisionBox* other) override;
};
