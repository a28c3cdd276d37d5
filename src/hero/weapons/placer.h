#pragma once

#include <osg/Node>
#include <osg/Quat>
#include <osg/Vec3f>

class Proj;

// Where a projectile starts and how it is turned. The plain placer uses its own fixed pose.
class Placer {
public:
    virtual ~Placer() = default;

    // offset: the projectile's place in a formation volley.
    virtual void place(Proj* p, const osg::Vec3f& offset);

    osg::Vec3f position_;
    osg::Quat attitude_;
    // Added to every placement.
    osg::Vec3f offset_;
};

// Starts projectiles at a node's world position, turned as the node; the offsets stay
// unturned. A null node, or one without a visible, finite world matrix, places nothing.
class PlacerTransform : public Placer {
public:
    explicit PlacerTransform(osg::Node* node) : node_(node) {}

    void place(Proj* p, const osg::Vec3f& offset) override;

protected:
    // The node's world translation and rotation; false when it has none.
    bool nodePlacement(osg::Vec3f& translation, osg::Quat& rotation) const;

    osg::Node* node_;
};

// As PlacerTransform, with the offsets turned by the node, so that a forward offset stays in
// front of a banking ship.
class PlacerTransformHero : public PlacerTransform {
public:
    using PlacerTransform::PlacerTransform;

    void place(Proj* p, const osg::Vec3f& offset) override;
};

// For guns hanging under a moving reference (the player holder): the node's world position
// relative to the reference's, offsets turned by the node, and every shot turned half a turn
// about y whatever the node's rotation.
class PlacerTransformPosition : public PlacerTransform {
public:
    PlacerTransformPosition(osg::Node* reference, osg::Node* node) : PlacerTransform(node), reference_(reference) {}

    void place(Proj* p, const osg::Vec3f& offset) override;

private:
    osg::Node* reference_;
};
