#pragma once

#include <memory>
#include <string>

#include <osg/PositionAttitudeTransform>
#include <osg/Vec3f>
#include <osg/ref_ptr>

#include "world/collision/collidable.h"

class btBoxShape;
class Collision;
class CollisionBox;
class Response;
class Target;

// One projectile of a gun's pool: hidden and out of the collision world until the gun fires
// it, and back there once it is killed. Built with the gun, never during play.
class Proj : public osg::PositionAttitudeTransform, public Collidable {
public:
    explicit Proj(Collision* collision);
    ~Proj() override;

    const char* className() const override { return "Proj"; }
    std::string getType() const override;

    // Shows or hides the projectile and switches its boxes on or off with it.
    virtual void setActive(bool active);
    // Shows the look of a weapon level; a plain projectile has one look only.
    virtual void setLevel(int level);
    // While active: straight flight along its direction at its speed, the boxes following.
    virtual void update(float dt);

    bool isActive() const { return active_; }

    // What a steering behaviour homes on; kept from shot to shot unless a shot names another.
    osg::Node* targetNode_ = nullptr;
    // Unit flight direction and speed in units per second, from the shooter and the behaviours.
    osg::Vec3f direction_;
    float speed_ = 0.0f;
    // What a lock-on missile was fired at.
    Target* lockTarget_ = nullptr;

protected:
    // The projectile's one box; the projectile keeps its shape and response.
    CollisionBox* addOwnBox(const osg::Vec3f& halfExtents, unsigned short group, unsigned short mask,
                            std::unique_ptr<Response> response);
    // position += direction_ * speed_ * dt.
    void advance(float dt);
    // rootNode_ -> midNode_ -> bodyNode_ under the projectile, the model read plainly (through
    // the reader's cache) under bodyNode_, and behind it a trail, turned to stream backwards.
    void buildBodyChain(const std::string& modelFile);
    // A trail at this place of the projectile, streaming along its axis.
    void addTrail(const osg::Vec3f& position);

    osg::ref_ptr<osg::PositionAttitudeTransform> midNode_;
    osg::ref_ptr<osg::PositionAttitudeTransform> bodyNode_;
    osg::ref_ptr<osg::PositionAttitudeTransform> rootNode_;

private:
    bool active_ = false;
    std::unique_ptr<btBoxShape> shape_;
    std::unique_ptr<Response> response_;
};
