#pragma once

#include <osg/Node>
#include <osg/Vec3f>

class Proj;

// Steering applied to each flying projectile every frame, before it moves.
class Behavior {
public:
    virtual ~Behavior() = default;

    virtual void apply(Proj* p, float dt) = 0;

protected:
    // Points p along the direction at once, nose (0, 0, -1) first. A zero or non-finite
    // direction leaves its course and attitude as they were.
    static void steer(Proj* p, osg::Vec3f direction);
    // The vector from p to the node (or, when the node has none, its stand-in) in world
    // coordinates; false without a visible world matrix on either side.
    static bool toward(const Proj* p, const osg::Node* node, const osg::Node* standIn, osg::Vec3f& difference);
};

// Turns straight at the target while it lies at least 30 units farther along +z than the
// projectile; closer than that, or past it, the projectile keeps its last course. A hidden
// target is stood in for by the stand-in.
class BehaviorTarget : public Behavior {
public:
    explicit BehaviorTarget(osg::Node* target, osg::Node* standIn = nullptr) : target_(target), standIn_(standIn) {}

    void apply(Proj* p, float dt) override;

private:
    osg::Node* target_;
    osg::Node* standIn_;
};

// Turns straight at the projectile's own target node while its lock target is targetable;
// no distance limit.
class BehaviorTargetLock : public Behavior {
public:
    void apply(Proj* p, float dt) override;
};
