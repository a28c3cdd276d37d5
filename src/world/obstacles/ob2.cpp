/*
 * Builds a frame of four wall boxes round a passage box and fades its look in as the player
 * approaches. update() changes only the alpha: the boxes stay where reset() placed them.
 */
#include "world/obstacles/ob2.h"

#include "world/level.h"
#include "world/world.h"

Ob2::Ob2(Level* level, const osg::Matrixd& matrix) : Obstacle(level, matrix)
{
    damage = 5;
    points_ = 50;
    osg::StateSet* filled = addFadingLook("data/a.osga/cadre.ive", this, 0.5f, level->getWorld()->outlineStateSetRed.get());
    filled->setMode(GL_DITHER, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    const osg::Vec3f upright(0.5f, 3.0f, 0.5f);
    const osg::Vec3f across(3.0f, 0.5f, 0.5f);
    // The uprights cover 2 to 3 units from the middle in x, the cross pieces the same in y. They
    // overlap at the corners and leave a 4 by 4 opening, which the passage box fills exactly.
    addObstacleBox(upright, osg::Vec3f(-2.5f, 0.0f, 0.0f), kWallGroup, kShipAndShots, "ob2_main");
    addObstacleBox(upright, osg::Vec3f(2.5f, 0.0f, 0.0f), kWallGroup, kShipAndShots);
    addObstacleBox(across, osg::Vec3f(0.0f, 2.5f, 0.0f), kWallGroup, kShipAndShots);
    addObstacleBox(across, osg::Vec3f(0.0f, -2.5f, 0.0f), kWallGroup, kShipAndShots);
    // Paid by the ship's response; the frame has no passage part to fade.
    passageBox_ = addObstacleBox(osg::Vec3f(2.0f, 2.0f, 0.5f), osg::Vec3f(), kPassageGroup, kShipOnly);
}

osg::Node* Ob2::getBodyNode()
{
    return this;
}

Obj* Ob2::clone()
{
    return new Ob2(level_, getMatrix());
}

void Ob2::reset()
{
    state_ = 0;
    enterPlay();
}

void Ob2::restore()
{
    restoreAtRest();
}

void Ob2::update(float)
{
    fadeIn();
}

std::string Ob2::getType()
{
    return "Ob2";
}
