#include "world/obstacles/ob_tunnel.h"

#include <array>

namespace {

struct Wall {
    osg::Vec3f halfExtents;
    osg::Vec3f offset;
};

// Left, right, top, bottom.
const std::array<Wall, 4> kTubeWalls = {{
    {{1.0f, 22.0f, 44.0f}, {-50.0f, 0.0f, -38.0f}},
    {{1.0f, 22.0f, 44.0f}, {50.0f, 0.0f, -38.0f}},
    {{50.0f, 1.0f, 44.0f}, {0.0f, 22.0f, -38.0f}},
    {{50.0f, 1.0f, 44.0f}, {0.0f, -25.0f, -38.0f}},
}};
const std::array<Wall, 4> kContourWalls = {{
    {{10.0f, 30.0f, 2.5f}, {-48.5f, 0.0f, 0.0f}},
    {{10.0f, 30.0f, 2.5f}, {48.5f, 0.0f, 0.0f}},
    {{60.0f, 5.5f, 2.5f}, {0.0f, 22.5f, 0.0f}},
    {{60.0f, 5.5f, 2.5f}, {0.0f, -24.5f, 0.0f}},
}};

}  // namespace

ObTunnel::ObTunnel(Level* level, const osg::Matrixd& matrix) : Obstacle(level, matrix)
{
    damage = 5;
}

osg::Node* ObTunnel::getBodyNode()
{
    return this;
}

Obj* ObTunnel::clone()
{
    return new ObTunnel(level_, getMatrix());
}

void ObTunnel::reset()
{
    enterPlay();
}

void ObTunnel::restore()
{
    reset();
    enableBoxes();
}

std::string ObTunnel::getType()
{
    return "ObTunnel";
}

void ObTunnel::buildParts()
{
    const bool tube = style_ == 0;
    loadModel(tube ? "data/a.osga/tunel.ive" : "data/a.osga/tunel_contour.ive", this, osg::Vec4(0.1f, 0.1f, 0.1f, 1.0f));
    const char* name = "obtunnel_main";
    for (const Wall& wall : tube ? kTubeWalls : kContourWalls) {
        addObstacleBox(wall.halfExtents, wall.offset, kWallGroup, kShipAndShots, name);
        name = "";
    }
    // Switched on by the reset that places them: on here they would stand at the origin.
}

void ObTunnel::clearParts()
{
    // A second read must not leave the first style's walls behind.
    removeAllParts();
}
