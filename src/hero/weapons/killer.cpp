/*
 * Compares a projectile's world position with its owner's and deactivates it when it has gone too
 * far. The one-argument kill looks up the owner's place and passes it on to the other overload,
 * which does the judging.
 */
#include "hero/weapons/killer.h"

#include "hero/weapons/proj.h"
#include "world/collision/world_matrix.h"

Killer Killer::box(osg::Node* owner, const osg::Vec3f& centre, const osg::Vec3f& halfExtents)
{
    return Killer{owner, centre, halfExtents, boxMode, nullptr};
}

Killer Killer::plane(osg::Node* owner, const osg::Vec3f& centre)
{
    return Killer{owner, centre, osg::Vec3f(), planeMode, nullptr};
}

void Killer::kill(Proj* p) const
{
    osg::Vec3f owner;
    if (ownerPlace(owner))
        kill(p, owner);
}

bool Killer::ownerPlace(osg::Vec3f& place) const
{
    osg::Matrix ownerMatrix;
    if (!visibleWorldMatrix(owner_, standIn_, ownerMatrix))
        return false;
    place = ownerMatrix.getTrans();
    return true;
}

void Killer::kill(Proj* p, const osg::Vec3f& o) const
{
    osg::Matrix projMatrix;
    // A projectile without a visible world matrix cannot be judged and stays as it is.
    if (!visibleWorldMatrix(p, projMatrix))
        return;
    const osg::Vec3f q = projMatrix.getTrans();
    if (mode_ != boxMode) {
        if (o.z() + center_.z() < q.z())
            p->setActive(false);
        return;
    }
    // Only the owner's translation is used, so the box keeps to the world axes however the owner
    // is turned.
    const osg::Vec3f high = o + center_ + halfExtents_;
    const osg::Vec3f low = o + center_ - halfExtents_;
    for (int axis = 0; axis < 3; ++axis) {
        // Being outside on a single axis is enough.
        if (q[axis] > high[axis] || q[axis] < low[axis]) {
            p->setActive(false);
            return;
        }
    }
}
