/*
 * Builds an enemy shot from a collision box and one textured quad; its flight is left to Proj, as
 * the class has no update of its own.
 */
#include "hero/weapons/laser_enemy.h"

#include <osg/Billboard>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "app/scene_builders.h"
#include "hero/weapons/laser_enemy_response.h"

LaserEnemy::LaserEnemy(Collision* collision) : Proj(collision)
{
    // Enemy shot (0x010) against the ship (0x002).
    addOwnBox(osg::Vec3f(1.5f, 1.5f, 10.0f), 0x010, 0x002, std::make_unique<LaserEnemyResponse>());

    const osg::ref_ptr<osg::Image> image =
        osgDB::readRefImageFile("data/particles/laser_red.png", osgDB::Registry::instance()->getOptions());
    osg::ref_ptr<osg::Billboard> sprite = new osg::Billboard;
    // The quad turns about its point towards the eye, so it never appears edge-on.
    sprite->setMode(osg::Billboard::POINT_ROT_EYE);
    sprite->addDrawable(createTexturedQuad(10.0f, 10.0f, image.get()));
    addChild(sprite);
}

std::string LaserEnemy::getType() const
{
    // Differs from the ship shot's "laser", which lets the two be told apart by type.
    return "laser_enemy";
}
