/*
 * Each behaviour finds the world vector from projectile to target with toward and hands it to
 * steer, which sets course and attitude together. When a check fails, the projectile flies on as
 * before.
 */
#include "hero/weapons/behavior.h"

#include <cmath>

#include "hero/weapons/proj.h"
#include "world/collision/world_matrix.h"
#include "world/target.h"

namespace {

constexpr float kSteeringDepth = 30.0f;

} // namespace

void Behavior::steer(Proj* p, osg::Vec3f direction)
{
    // Squared length is enough for the test, and the negated comparison also catches NaN.
    const float length2 = direction.length2();
    // Turning toward nothing would give a NaN attitude, and a NaN box never comes back.
    if (!(length2 > 0.0f) || !std::isfinite(length2))
        return;
    direction.normalize();
    p->direction_ = direction;
    osg::Quat attitude;
    attitude.makeRotate(osg::Vec3f(0.0f, 0.0f, -1.0f), direction);
    p->setAttitude(attitude);
}

bool Behavior::toward(const Proj* p, const osg::Node* node, const osg::Node* standIn, osg::Vec3f& difference)
{
    osg::Matrix target;
    osg::Matrix self;
    if (!visibleWorldMatrix(node, standIn, target) || !visibleWorldMatrix(p, self))
        return false;
    difference = osg::Vec3f(target.getTrans()) - osg::Vec3f(self.getTrans());
    return true;
}

void BehaviorTarget::apply(Proj* p, float)
{
    osg::Vec3f difference;
    // A target at z 100 steers a projectile at z 70 (difference 30), but no longer one at 80.
    if (toward(p, target_, standIn_, difference) && difference.z() >= kSteeringDepth)
        steer(p, difference);
}

void BehaviorTargetLock::apply(Proj* p, float)
{
    if (!p->targetNode_)
        return;
    // A missing lock target does not stop the steering; only one that is no longer targetable
    // does.
    if (p->lockTarget_ && !p->lockTarget_->isTargetable())
        return;
    osg::Vec3f difference;
    if (toward(p, p->targetNode_, nullptr, difference))
        steer(p, difference);
}
