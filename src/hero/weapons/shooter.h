#pragma once

#include <osg/Node>
#include <osg/Vec3f>

class Proj;

// Where a projectile goes. The plain shooter sends every shot one fixed way.
class Shooter {
public:
    Shooter() = default;
    Shooter(const osg::Vec3f& direction, float speed) : direction_(direction), speed_(speed) {}
    virtual ~Shooter() = default;

    // aim: a point to aim at, for the shooters that aim; this one ignores it.
    virtual void shoot(Proj* p, const osg::Vec3f& aim);

    osg::Vec3f direction_{0.0f, 0.0f, 1.0f};
    float speed_ = 100.0f;

protected:
    // Sends p from where the placer put it toward the point, at this shooter's speed.
    void shootToward(Proj* p, const osg::Vec3f& point) const;
};

// Aims at a node's world position plus offset_ plus the aim. Without a node it says so and
// shoots as the plain shooter; a node without a visible world matrix is stood in for by the
// stand-in, and with neither the shot's course stays as it was.
class ShooterTarget : public Shooter {
public:
    explicit ShooterTarget(osg::Node* target, osg::Node* standIn = nullptr) : target_(target), standIn_(standIn) {}

    void shoot(Proj* p, const osg::Vec3f& aim) override;

    osg::Vec3f offset_;

private:
    osg::Node* target_;
    osg::Node* standIn_;
};

// Aims at the aim itself, a point in the coordinates of the gun's parent.
class ShooterTargetPath : public Shooter {
public:
    void shoot(Proj* p, const osg::Vec3f& aim) override;
};
