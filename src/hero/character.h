#pragma once

#include <osg/Node>
#include <osg/PositionAttitudeTransform>
#include <osg/ref_ptr>

#include "world/collision/collidable.h"

// Base of the player's ship: a collidable with a state and the time spent in it.
class Character : public Collidable {
public:
    virtual void update(float dt);
    virtual void updateState(float dt);
    virtual void setState(short newState);

    short getState() const { return state; }
    float getStateTime() const { return stateTime; }

    // Null when the model cannot be read; the scene graph keeps it alive.
    osg::Node* model = nullptr;
    // Its position is the ship's, in the frame of the group it rides.
    osg::ref_ptr<osg::PositionAttitudeTransform> root;

protected:
    short state = 0;
    float stateTime = 0.0f;
};
