/*
 * Passes on what the lock box touches: a box owned by a Target goes to the launcher, others are
 * ignored.
 */
#include "hero/crosshair_response.h"

#include "hero/hero.h"
#include "hero/lockon/missile_launcher.h"
#include "world/collision/collidable.h"
#include "world/collision/collision_box.h"
#include "world/target.h"

namespace hero {

void CrosshairResponse::onCollide(CollisionBox*, CollisionBox* other)
{
    if (auto* target = dynamic_cast<Target*>(other->owner))
        hero->launcher->lock(target, 1);
}

}  // namespace hero
