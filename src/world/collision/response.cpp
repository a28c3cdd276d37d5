/*
 * Reduces a contact to its two boxes, which the default then ignores.
 */
#include "world/collision/response.h"

void Response::collide(CollisionBox* self, CollisionBox* other, btPersistentManifold*)
{
    onCollide(self, other);
}

void Response::onCollide(CollisionBox*, CollisionBox*)
{
}
