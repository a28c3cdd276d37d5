/*
 * Sorts each contact of the ship by the other box's group and passes passages and hits on to the
 * hero, which does the scoring and damage.
 */
#include "hero/hero_response.h"

#include <iostream>

#include "hero/hero.h"
#include "world/collision/collidable.h"
#include "world/collision/collision_box.h"
#include "world/obstacles/obstacle.h"

namespace hero {

void HeroResponse::onCollide(CollisionBox*, CollisionBox* other)
{
    if (!hero->takesContacts())
        return;
    if (other->group == Hero::kPassageGroup) {
        // An owner that is null or no Obstacle gives a null cast and 0 points, so passages need no
        // owner check.
        const auto* obstacle = dynamic_cast<const Obstacle*>(other->owner);
        hero->passObstacle(other, obstacle ? obstacle->points_ : 0);
        return;
    }
    // A star pays through its own response, never as a hit.
    if (other->group == Hero::kCollectibleGroup)
        return;
    if (!other->owner) {
        std::cout << "hero.h : no collidable for hit2 collision box" << std::endl;
        return;
    }
    const btVector3& at = other->getWorldTransform().getOrigin();
    hero->hit(osg::Vec3f(at.x(), at.y(), at.z()), other->owner->getType(), other->owner->damage);
}

}  // namespace hero
