/*
 * Deactivates the shot that owns the touched box; an owner that is null or not a Proj is left
 * alone.
 */
#include "hero/weapons/laser_response.h"

#include "hero/weapons/proj.h"
#include "world/collision/collision_box.h"

void LaserResponse::collide(CollisionBox* self, CollisionBox*, btPersistentManifold*)
{
    if (auto* shot = dynamic_cast<Proj*>(self->owner))
        shot->setActive(false);
}
