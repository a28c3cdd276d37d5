#pragma once

#include <array>
#include <vector>

#include <osg/Vec3f>

#include "enemies/enemy.h"

class Amado;
class Suicchi;

// A door across the track: a frame round four leaves that slide apart diagonally once every
// switch beside it is on. It is closed at every level set-up and stays in play to the end of
// its level, never passed nor destroyed.
class Tobira : public Enemy {
public:
    enum DoorState : short { kClosed = 0, kOpen = 1 };
    static constexpr int kLeafCount = 4;
    // The leaves' places in the door's frame: top left, top right, bottom right, bottom left.
    static const std::array<osg::Vec3f, kLeafCount> kLeafPlaces;
    // How far each leaf slides from its place when the door opens.
    static const std::array<osg::Vec3f, kLeafCount> kLeafSlides;
    static const osg::Vec3f kSwitchPlace;

    Tobira(Level* level, osg::Matrixd matrix);

    osg::Node* getBodyNode() override;
    Obj* clone() override;
    // Closed, its switches red.
    void reset() override;
    void restore() override;
    void update(float dt) override;
    std::string getType() override;
    // The leaves and switches too: they are the door's children, not in the level's list.
    void removeFromScene() override;

    // Not owning: they are children of the door.
    std::vector<Amado*> leaves;
    std::vector<Suicchi*> switches;

private:
    bool allSwitchesOn() const;
};
