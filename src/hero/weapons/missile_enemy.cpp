#include "hero/weapons/missile_enemy.h"

#include "hero/weapons/missile_response.h"

MissileEnemy::MissileEnemy(Collision* collision) : Proj(collision)
{
    // Enemy shot (0x010) against the ship (0x002).
    addOwnBox(osg::Vec3f(0.8f, 0.8f, 0.5f), 0x010, 0x002, std::make_unique<MissileResponse>());
    buildBodyChain("data/a.osga/minimissile.ive");
}
