#pragma once

#include <osg/Node>
#include <osg/Vec3f>

class Proj;

// Deactivates projectiles that leave a box around an owner node, or that pass behind a plane
// through it. An owner without a visible world matrix is judged by its stand-in; with
// neither, nothing is killed.
class Killer {
public:
    static constexpr int planeMode = 0;
    static constexpr int boxMode = 2;

    // Box mode: the box is centre ± halfExtents around the owner; a point on its faces lives.
    static Killer box(osg::Node* owner, const osg::Vec3f& centre, const osg::Vec3f& halfExtents);
    // Plane mode: killed once its z is beyond the owner's z + centre.z; x and y do not count.
    static Killer plane(osg::Node* owner, const osg::Vec3f& centre);

    void kill(Proj* p) const;
    // The same for a gun's many projectiles in a row: the owner does not move while they do,
    // so the gun looks at it once (false: neither owner nor stand-in has a place, nothing is
    // killed) and judges each projectile by that place.
    bool ownerPlace(osg::Vec3f& place) const;
    void kill(Proj* p, const osg::Vec3f& owner) const;

    osg::Node* owner_;
    osg::Vec3f center_;
    osg::Vec3f halfExtents_;
    int mode_;
    osg::Node* standIn_ = nullptr;
};
