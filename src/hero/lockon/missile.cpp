/*
 * Sets up the missile's damage, box and model, and settles its target's pending damage when it is
 * switched off.
 */
#include "hero/lockon/missile.h"

#include "world/collision/collision_box.h"
#include "world/collision/response.h"
#include "world/target.h"

Missile::Missile(Collision* collision) : Proj(collision)
{
    // Must equal the launcher's power_, which lock adds to the pending damage and setActive takes
    // back.
    damage = 30;
    CollisionBox* box = addOwnBox(osg::Vec3f(2.0f, 2.0f, 10.0f), kGroup, kMask, nullptr);
    box->offset = osg::Vec3f(0.0f, 0.0f, 7.0f);
    buildBodyChain("data/a.osga/minimissile.ive");
}

std::string Missile::getType() const
{
    return "missile";
}

void Missile::setActive(bool active)
{
    // Clearing lockTarget_ ensures that a second switch-off subtracts nothing.
    if (!active && isActive() && lockTarget_) {
        lockTarget_->addPendingDamage(-damage);
        lockTarget_ = nullptr;
    }
    Proj::setActive(active);
}

void Missile::update(float dt)
{
    if (!isActive())
        return;
    advance(dt);
    for (CollisionBox* box : getBoxes())
        box->updateTransform(this);
}
