/*
 * Builds a shot with one sprite and one streak per level, then shows a single pair by node mask.
 * The emitter sets the level as it releases the shot, and update flies it and takes its collision
 * boxes along.
 */
#include "hero/weapons/laser_bill.h"

#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "app/bullet_conversions.h"
#include "app/scene_builders.h"
#include "hero/weapons/laser_response.h"
#include "world/collision/collision_box.h"

namespace {

constexpr float kSpeed = 1000.0f;
constexpr int kStartDamage = 10;

struct LevelLook {
    const char* sprite;
    const char* streak;
};

// The index is the level, so the order of the rows matters and their number must match levelCount.
const LevelLook kLooks[LaserBill::levelCount] = {
    {"data/particles/laser_64_2_new.png", "data/particles/laser2_64_2_new_long.png"},
    {"data/particles/laser_green_new.png", "data/particles/laser2_green_new.png"},
    {"data/particles/laser_red_new.png", "data/particles/laser2_red_new.png"},
    {"data/particles/laser_murasaki_new.png", "data/particles/laser2_murasaki_new.png"},
};

// The returned ref_ptr keeps the image alive while the caller builds a quad from its raw pointer;
// it is null when the file cannot be read.
osg::ref_ptr<osg::Image> readImage(const char* file)
{
    return osgDB::readRefImageFile(file, osgDB::Registry::instance()->getOptions());
}

} // namespace

LaserBill::LaserBill(Collision* collision) : Proj(collision)
{
    // Holds only until release, where the emitter overwrites it with the gun's power.
    damage = kStartDamage;
    // Ship shot (0x004) against enemies and obstacles (0x008) and enemy shots (0x010).
    addOwnBox(osg::Vec3f(2.0f, 2.0f, 20.0f), 0x004, 0x018, std::make_unique<LaserResponse>());

    for (int level = 0; level < levelCount; ++level) {
        sprites_[level] = new osg::Billboard;
        sprites_[level]->setMode(osg::Billboard::POINT_ROT_EYE);
        // The sprite sits 25 units ahead on the flight axis, half the streak's length of 50.
        sprites_[level]->addDrawable(createTexturedQuad(8.0f, 8.0f, readImage(kLooks[level].sprite).get()),
                                     osg::Vec3(0.0f, 0.0f, -25.0f));

        // Turns about the shot's axis only, so the streak stays drawn along the flight.
        streaks_[level] = new osg::Billboard;
        streaks_[level]->setMode(osg::Billboard::AXIAL_ROT);
        streaks_[level]->setNormal(osg::Vec3(0.0f, 1.0f, 0.0f));
        streaks_[level]->addDrawable(createTexturedQuad(8.0f, 50.0f, readImage(kLooks[level].streak).get()));

        for (osg::Billboard* look : {sprites_[level].get(), streaks_[level].get()}) {
            // Everything starts hidden, so a new shot shows nothing until setLevel has run.
            look->setNodeMask(0);
            addChild(look);
        }
    }
}

std::string LaserBill::getType() const
{
    return "laser";
}

void LaserBill::setLevel(int level)
{
    // Hiding all pairs first means the previous level need not be remembered.
    for (int i = 0; i < levelCount; ++i) {
        sprites_[i]->setNodeMask(0);
        streaks_[i]->setNodeMask(0);
    }
    // Level 3 shows pair 3, while 4 and -1 both fall back to pair 0, which keeps the index inside
    // the arrays.
    const int shown = level >= 1 && level < levelCount ? level : 0;
    sprites_[shown]->setNodeMask(1);
    streaks_[shown]->setNodeMask(1);
}

void LaserBill::update(float dt)
{
    if (!isActive())
        return;
    // The attitude turns the local -z axis into the flight direction; a step of 0.02 s moves the
    // shot 20 units.
    setPosition(getPosition() + getAttitude() * osg::Vec3d(0.0, 0.0, -kSpeed * dt));
    // Taken after the move, so the boxes stand where the shot is now and not one step behind.
    const btTransform transform = toBtTransform(this);
    for (CollisionBox* box : getBoxes())
        box->setWorldTransform(transform);
}
