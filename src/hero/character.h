#pragma once

#include <osg/Node>
#include <osg/PositionAttitudeTransform>
#include <osg/ref_ptr>

#include "world/collidable.h"

// Base of the player's ship: a collidable with a state and the time spent in it.
class Character : public Collidable {
public:
    virtual void update(float dt);
    virtual void updateState(float dt);
    virtual void setState(short newState);

    short getState() const { return state; }
    float getStateTime() const { return stateTime; }

protected:
    osg::Node* model = nullptr;
    osg::ref_ptr<osg::PositionAttitudeTransform> root;
    short state = 0;
    float stateTime = 0.0f;
};
