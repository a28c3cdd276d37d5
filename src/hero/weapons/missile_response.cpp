/*
 * Reacts to a contact according to the class of the missile that owns the box.
 */
#include "hero/weapons/missile_response.h"

#include <iostream>

#include "hero/weapons/mini_missile.h"
#include "world/collision/collision_box.h"

void MissileResponse::onCollide(CollisionBox* self, CollisionBox*)
{
    if (!self->owner) {
        std::cout << "minissile response" << std::endl;
        return;
    }
    // The cast fails for a MissileEnemy, which therefore stays active.
    if (auto* missile = dynamic_cast<MiniMissile*>(self->owner))
        missile->setActive(false);
}
