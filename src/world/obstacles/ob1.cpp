#include "world/obstacles/ob1.h"

#include "world/level.h"
#include "world/world.h"

namespace {

// A long block reaches from far ahead to behind the player: it never fades.
constexpr double kLongScale = 100.0;

bool inDarkLevel(const std::string& levelName)
{
    for (const char* part : {"Level_tunnel", "level_outgame", "Level_sea", "3_", "0.bin", "2_"})
        if (levelName.find(part) != std::string::npos)
            return true;
    return false;
}

// How long the matrix makes the local z axis (rows carry the axes in OSG's convention).
double scaleZ(const osg::Matrixd& matrix)
{
    return osg::Vec3d(matrix(2, 0), matrix(2, 1), matrix(2, 2)).length();
}

}  // namespace

Ob1::Ob1(Level* level, const osg::Matrixd& matrix) : Obstacle(level, matrix)
{
    damage = 15;
    const char* file = inDarkLevel(level->getName()) ? "data/a.osga/selectcubedark.ive" : "data/a.osga/selectcube.ive";
    osg::StateSet* filled = addFadingLook(file, this, 1.0f, level->getWorld()->outlineStateSet.get());
    // The hint resets the bin, so it comes first.
    filled->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    filled->setRenderBinDetails(1, "DepthSortedBin");
    addObstacleBox(osg::Vec3f(1.0f, 1.0f, 1.0f), osg::Vec3f(), kEnemyGroup, kShipAndShots, "ob1_main");
}

osg::Node* Ob1::getBodyNode()
{
    return this;
}

Obj* Ob1::clone()
{
    return new Ob1(level_, getMatrix());
}

void Ob1::reset()
{
    state_ = 0;
    enterPlay();
}

void Ob1::restore()
{
    restoreAtRest();
}

void Ob1::update(float)
{
    if (scaleZ(getMatrix()) < kLongScale)
        fadeInOut();
}

std::string Ob1::getType()
{
    return "Ob1";
}
