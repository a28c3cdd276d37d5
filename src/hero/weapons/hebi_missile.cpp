#include "hero/weapons/hebi_missile.h"

#include <osg/Math>

#include "app/scene_builders.h"
#include "hero/weapons/laser_enemy_response.h"

namespace {

const osg::Vec4f kOutline(0.6f, 0.2f, 0.2f, 1.0f);

} // namespace

HebiMissile::HebiMissile(Collision* collision) : Proj(collision)
{
    // Enemy shot (0x010) against the ship (0x002).
    addOwnBox(osg::Vec3f(1.5f, 1.5f, 5.0f), 0x010, 0x002, std::make_unique<LaserEnemyResponse>());
    loadModelWithOutline("data/a.osga/hebimissile.ive", this, kOutline);
    addTrail(osg::Vec3f(0.0f, 0.0f, 1.5f));
    setScale(osg::Vec3d(2.5, 2.5, 2.5));
}

std::string HebiMissile::getType() const
{
    return "missile";
}

void HebiMissile::update(float dt)
{
    if (!isActive())
        return;
    advance(dt);
    // Per update, not per second: the spin follows the frame rate.
    setAttitude(getAttitude() * osg::Quat(osg::PI / 16.0, osg::Vec3d(0.0, 0.0, 1.0)));
    updateBoxes(this);
}
