#include "hero/weapons/mini_missile.h"

#include "app/scene_builders.h"
#include "hero/weapons/missile_response.h"

MiniMissile::MiniMissile(Collision* collision) : Proj(collision)
{
    // Enemy shot (0x010) against the ship (0x002) and the ship's shots (0x004).
    addOwnBox(osg::Vec3f(0.8f, 0.8f, 0.5f), 0x010, 0x006, std::make_unique<MissileResponse>());
    loadModelWithOutline("data/a.osga/hebimissile.ive", this, osg::Vec4f(0.6f, 0.2f, 0.2f, 1.0f));
    addTrail(osg::Vec3f(0.0f, 0.0f, 1.5f));
}
