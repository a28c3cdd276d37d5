#pragma once

#include <osg/Group>
#include <osg/PositionAttitudeTransform>
#include <osg/ref_ptr>

#include "hero/character.h"

class World;

namespace hero {

// The player's ship: two chains of transforms under the player holder, the ship's and the
// camera's.
class Hero : public Character {
public:
    using Node = osg::ref_ptr<osg::PositionAttitudeTransform>;

    Hero() = default;

    // The ship's chain turns, pitches, rolls and wobbles from the outside in; the camera's
    // chain hangs beside it.
    void buildNodes();
    void setVisible(bool visible);
    void attachTo(osg::Group* group);

    Node cameraRoot;
    Node cameraRollNode;
    Node cameraNode;
    Node leanNode;
    Node bankNode;
    Node pitchNode;
    Node mainNode;
    Node wobbleNode;

protected:
    World* world = nullptr;
    osg::Group* parent = nullptr;
};

}  // namespace hero
