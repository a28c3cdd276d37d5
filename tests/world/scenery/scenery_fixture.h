#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <osg/Matrix>

#include "world/collision/world_matrix.h"
#include "world/level.h"
#include "world/level_fixture.h"
#include "world/obj.h"
#include "world/world_fixture.h"

// A world over the run folder's models, with levels loaded under names of the test's choice
// and hung in the scene, and scenery read into them as a level file's records are.
class SceneryTest : public testing::Test {
protected:
    SceneryTest() : fixture(WorldFixture::Data::runFolder), world(*fixture.world) {}

    // A level loaded from a file of that name (outside level/, the run folder's own) that
    // holds only a rail, hung in the scene at z.
    osg::ref_ptr<Level> loadLevel(const std::string& file, float z = 0.0f)
    {
        LevelBytes bytes;
        bytes.int32(1).rail(100, 10000);
        bytes.trailer(0, 0, 0, 1);
        writeWholeFile(fixture.folder.path() / file, bytes.str());
        osg::ref_ptr<Level> level = new Level(&world);
        bool done = false;
        for (int call = 0; call < 10 && !done; ++call)
            done = level->load(file);
        EXPECT_TRUE(done);
        world.sceneGroup->addChild(level);
        level->setPosition(osg::Vec3d(0, 0, z));
        return level;
    }

    // Reads a record of that type into the level as its file would; the stream's state after.
    template <class Kind>
    Kind* read(Level& level, const std::string& type, const LevelBytes& record, bool* intact = nullptr)
    {
        std::istringstream in(record.str());
        level.readObject(type, in);
        if (intact)
            *intact = static_cast<bool>(in);
        EXPECT_FALSE(level.getObjects().empty());
        return level.getObjects().empty() ? nullptr : dynamic_cast<Kind*>(level.getObjects().back());
    }

    void movePlayerTo(float z) const { world.holder->setPosition(osg::Vec3d(0, 0, z)); }

    // Where the node's origin lies in the world; NaN for a node without a visible world matrix.
    static osg::Vec3d worldPoint(const osg::Node* node)
    {
        osg::Matrix matrix;
        if (!visibleWorldMatrix(node, matrix))
            return osg::Vec3d(NAN, NAN, NAN);
        return matrix.getTrans();
    }

    static void expectNear(const osg::Vec3d& actual, const osg::Vec3d& expected, double tolerance = 1e-3)
    {
        EXPECT_NEAR(actual.x(), expected.x(), tolerance);
        EXPECT_NEAR(actual.y(), expected.y(), tolerance);
        EXPECT_NEAR(actual.z(), expected.z(), tolerance);
    }

    WorldFixture fixture;
    World& world;
};
