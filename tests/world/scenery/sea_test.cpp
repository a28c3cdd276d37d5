/*
 * Checks the Sea built from a level file record: its grid of points and triangles, its wave, its
 * two colour schemes and its jumps ahead of the player. seaIn loads a level under a chosen file
 * name, reads one sea into it and resets the level. The name matters, because it decides whether
 * the sea is white and whether the level is a boss level. The tests then step the sea directly or
 * through its level, and compare its arrays and world position with values worked out here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <osg/Geode>
#include <osg/Material>
#include <osg/PolygonMode>

#include "scenery_fixture.h"
#include "world/allocation_count.h"
#include "world/scenery/ob_loop.h"
#include "world/scenery/sea.h"

namespace {

const osg::Vec4f kBlue(0.1f, 0.2f, 0.5f, 1.0f);
const osg::Vec4f kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The wave's height at a grid point, as the water is meant to move.
float waveAt(int i, int j, float phase)
{
    // The result stays between -5 and 5. Divided by 5 it gives the w from -1 to 1 that the colour
    // checks use.
    return 5.0f * (std::sin(i + phase) * std::cos(j + phase));
}

class SeaTest : public SceneryTest {
protected:
    // A sea centred at z, with that z scale, in a level loaded under file.
    Sea* seaIn(const std::string& file, float z = -1000.0f, float scaleZ = 1.0f)
    {
        // Each call appends a level, so back() belongs to the newest sea and front() to the first
        // one made in the test.
        levels.push_back(loadLevel(file));
        LevelBytes record;
        record.name("").fixedPose({0, 0, z}, {1, 1, scaleZ});
        Sea* sea = read<Sea>(*levels.back(), "Sea", record);
        // The reset comes after the read, since the sea joins the level's objects only when its
        // record is read.
        levels.back()->reset();
        return sea;
    }

    std::vector<osg::ref_ptr<Level>> levels;
};

TEST_F(SeaTest, TheGridHas1250PointsAnd2352Triangles)
{
    Sea* sea = seaIn("grid_5_1.bin");
    ASSERT_TRUE(sea);
    // 25 columns by 50 rows. Point (i, j) is stored at 25 * j + i, so the column runs fastest.
    ASSERT_EQ(sea->vertices_->size(), 1250u);
    ASSERT_EQ(sea->colours_->size(), 1250u);
    osg::Geometry* geometry = sea->geometry_;
    EXPECT_EQ(geometry->getVertexArray(), sea->vertices_);
    EXPECT_EQ(geometry->getColorArray(), sea->colours_);
    EXPECT_EQ(geometry->getColorArray()->getBinding(), osg::Array::BIND_PER_VERTEX);
    // Rewritten every frame: drawn from the arrays themselves.
    EXPECT_FALSE(geometry->getUseDisplayList());
    EXPECT_EQ(geometry->getDataVariance(), osg::Object::DYNAMIC);

    ASSERT_EQ(geometry->getNumPrimitiveSets(), 1u);
    const osg::PrimitiveSet* triangles = geometry->getPrimitiveSet(0);
    EXPECT_EQ(triangles->getMode(), static_cast<GLenum>(GL_TRIANGLES));
    // The points enclose 24 * 49 = 1176 cells. Two triangles each make 2352, and three indices per
    // triangle make 7056.
    ASSERT_EQ(triangles->getNumIndices(), 7056u);
    // The first cell has corners 0 and 1 in row 0, and 25 and 26 in row 1. Both triangles share
    // the diagonal from 0 to 26.
    const unsigned int firstTwo[] = {0, 1, 26, 0, 26, 25};
    for (unsigned int k = 0; k < 6; ++k)
        EXPECT_EQ(triangles->index(k), firstTwo[k]) << k;
    // The last pair: column 23, row 48.
    const unsigned int a = 25 * 48 + 23;
    // Here a is 1223, so a + 26 is 1249, the last point of the grid. An index built with the wrong
    // row width would miss it.
    const unsigned int lastTwo[] = {a, a + 1, a + 26, a, a + 26, a + 25};
    for (unsigned int k = 0; k < 6; ++k)
        EXPECT_EQ(triangles->index(7050 + k), lastTwo[k]) << k;

    const osg::Vec3Array& v = *sea->vertices_;
    EXPECT_EQ(sea->phase_, 0.0f);
    // Column 0 lies at (0 - 12.5) * 10 = -125 and row 0 at (0 - 25) * 10 = -250. The height is
    // zero because sin(0) is.
    EXPECT_EQ(v[0], osg::Vec3f(-125, 0, -250));
    EXPECT_EQ(v[25 * 49 + 24].x(), 115.0f);
    EXPECT_NEAR(v[25 * 49 + 24].y(), 5.0 * std::sin(24.0) * std::cos(49.0), 1e-5);
    // The last row lies at (49 - 25) * 10 = 240, not 250: the rows start a full 25 steps before
    // the centre and end 24 after it.
    EXPECT_EQ(v[25 * 49 + 24].z(), 240.0f);
    EXPECT_EQ(v[25 * 3 + 7], osg::Vec3f(-55, waveAt(7, 3, 0), -220));
    // Before the first update the heights already follow the wave, but every point still has the
    // plain base colour.
    for (const osg::Vec4f& colour : *sea->colours_)
        EXPECT_EQ(colour, kBlue);
}

TEST_F(SeaTest, TheWavesFollowThePhase)
{
    Sea* sea = seaIn("waves_5_1.bin");
    ASSERT_TRUE(sea);
    const struct {
        float dt;
        int i;
        int j;
    } steps[] = {
        {0.0f, 0, 0}, {0.5f, 3, 7}, {0.25f, 12, 30}, {1.0f, 24, 49}, {2.5f, 0, 49}, {0.125f, 24, 0},
    };
    // The steps add up to a phase of 4.375. Each is a binary fraction, so the running sum here has
    // no rounding of its own.
    float phase = 0.0f;
    for (const auto& step : steps) {
        sea->update(step.dt);
        phase += step.dt;
        ASSERT_FLOAT_EQ(sea->phase_, phase);
        const osg::Vec3f& point = (*sea->vertices_)[25 * step.j + step.i];
        // The brightness factor is w + 1: a trough at w = -1 gives black, the mean height the base
        // colour, and a crest at w = 1 twice the base colour. Alpha is scaled as well.
        const float w = waveAt(step.i, step.j, phase) / 5.0f;
        EXPECT_EQ(point.x(), (step.i - 12.5f) * 10.0f) << phase;
        EXPECT_NEAR(point.y(), 5.0f * w, 1e-5f) << phase;
        EXPECT_EQ(point.z(), (step.j - 25.0f) * 10.0f) << phase;
        const osg::Vec4f& colour = (*sea->colours_)[25 * step.j + step.i];
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(colour[c], kBlue[c] * (w + 1.0f), 1e-5f) << phase << " " << c;
    }
}

// Only the file name differs between the cases. A white sea has the filled copy alone, a blue one
// a second child for the wire frame.
TEST_F(SeaTest, StageOneAndTheBuildingLevelsHaveAWhiteSeaWithoutItsWireFrame)
{
    const struct {
        const char* file;
        bool white;
    } cases[] = {
        {"stage_1_2.bin", true},
        {"Level_building.bin", true},
        {"stage_5_1.bin", false},
        {"stage_7_1.bin", false},
    };
    for (const auto& c : cases) {
        Sea* sea = seaIn(c.file);
        ASSERT_TRUE(sea) << c.file;
        EXPECT_EQ(sea->white_, c.white) << c.file;
        EXPECT_EQ(sea->baseColour_, c.white ? kWhite : kBlue) << c.file;
        ASSERT_EQ(sea->body_->getNumChildren(), c.white ? 1u : 2u) << c.file;

        // The filled copy, pushed back behind the wire frame.
        const osg::Group* filled = sea->body_->getChild(0)->asGroup();
        ASSERT_EQ(filled->getNumChildren(), 1u) << c.file;
        const osg::Node* geode = filled->getChild(0);
        EXPECT_EQ(geode->asGeode()->getDrawable(0), sea->geometry_) << c.file;
        EXPECT_TRUE(filled->getStateSet()->getAttribute(osg::StateAttribute::POLYGONOFFSET)) << c.file;
        if (!c.white) {
            const osg::Group* wire = sea->body_->getChild(1)->asGroup();
            // Both copies hold the same geode, so one rewrite of the arrays moves the filled
            // surface and the wire frame together.
            EXPECT_EQ(wire->getChild(0), geode) << c.file;
            const osg::StateSet* state = wire->getStateSet();
            const auto* mode = dynamic_cast<const osg::PolygonMode*>(state->getAttribute(osg::StateAttribute::POLYGONMODE));
            ASSERT_TRUE(mode) << c.file;
            EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT_AND_BACK), osg::PolygonMode::LINE) << c.file;
            const auto* material = dynamic_cast<const osg::Material*>(state->getAttribute(osg::StateAttribute::MATERIAL));
            ASSERT_TRUE(material) << c.file;
            EXPECT_EQ(material->getDiffuse(osg::Material::BACK), osg::Vec4(0.8f, 0.8f, 0.8f, 1)) << c.file;
            EXPECT_EQ(material->getEmission(osg::Material::FRONT), osg::Vec4(0.8f, 0.8f, 0.8f, 1)) << c.file;
        }

        // A white sea keeps its white as the waves move.
        sea->update(0.7f);
        if (c.white) {
            for (const osg::Vec4f& colour : *sea->colours_)
                EXPECT_EQ(colour, kWhite) << c.file;
        }
    }
}

TEST_F(SeaTest, ABlueSeaRunsFromBlackToTwiceItsColour)
{
    Sea* sea = seaIn("colours_5_1.bin");
    ASSERT_TRUE(sea);
    // The base alpha is 1, so alpha equals w + 1 and runs from 0 to 2. Each extreme starts at the
    // opposite end of that range, and so has to be reached by real points.
    float lowest = 2.0f, highest = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        sea->update(0.1f);
        for (std::size_t k = 0; k < sea->colours_->size(); ++k) {
            const osg::Vec4f& colour = (*sea->colours_)[k];
            const float w = (*sea->vertices_)[k].y() / 5.0f;
            for (int c = 0; c < 4; ++c) {
                ASSERT_GE(colour[c], 0.0f);
                ASSERT_LE(colour[c], 2.0f * kBlue[c]);
                ASSERT_NEAR(colour[c], kBlue[c] * (w + 1.0f), 1e-5f);
            }
            lowest = std::min(lowest, colour.a());
            highest = std::max(highest, colour.a());
        }
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 1.99f);
}

TEST_F(SeaTest, OnlyABossLevelsSeaLeapfrogs)
{
    const struct {
        const char* file;
        float scaleZ;
        // At scale 1 the cases bracket a limit near 350 past the centre, from -1000 to -1350, and
        // at scale 2 one near 600. The jump is 1000 times the scale, so a sea of scale 2 goes from
        // -1000 to -3000.
        float stillAt;   // the player's z at which the sea stays
        float jumpsAt;   // and at which it jumps
        double centreAfter;
    } cases[] = {
        {"sea_7_1.bin", 1.0f, -1349.0f, -1351.0f, -2000.0},
        {"sea_7_2.bin", 2.0f, -1599.0f, -1601.0f, -3000.0},
        {"sea_5_1.bin", 1.0f, -1349.0f, -100000.0f, -1000.0},
        {"sea_6_2.bin", 2.0f, -1599.0f, -100000.0f, -1000.0},
    };
    for (const auto& c : cases) {
        Sea* sea = seaIn(c.file, -1000.0f, c.scaleZ);
        ASSERT_TRUE(sea) << c.file;
        const Level* level = levels.back().get();
        expectNear(worldPoint(sea->body_), {0, 0, -1000});
        movePlayerTo(c.stillAt);
        levels.back()->update(0.01f);
        expectNear(worldPoint(sea->body_), {0, 0, -1000});
        movePlayerTo(c.jumpsAt);
        levels.back()->update(0.01f);
        SCOPED_TRACE(c.file);
        EXPECT_EQ(level->boss, c.centreAfter != -1000.0);
        expectNear(worldPoint(sea->body_), {0, 0, c.centreAfter});
    }
}

TEST_F(SeaTest, UpdatesAllocateNothing)
{
    Sea* blue = seaIn("alloc_7_1.bin");
    Sea* white = seaIn("alloc_1_1.bin");
    ASSERT_TRUE(blue);
    ASSERT_TRUE(white);
    ObLoop* loop = read<ObLoop>(*levels.front(), "obloop", LevelBytes().name("").fixedPose({0, 0, -500}, {1, 1, 1}));
    ASSERT_TRUE(loop);
    // The player is so far ahead that every one of the three frames still finds the sea and the
    // loop behind and has to move them.
    movePlayerTo(-100000.0f);

    const long before = allocationCount();
    for (int frame = 0; frame < 3; ++frame) {
        levels.front()->update(0.02f);
        levels.back()->updateSea(0.02f);
    }
    // The count is taken before any expectation runs, so that memory used by the test framework is
    // not charged to the updates.
    const long during = allocationCount() - before;
    EXPECT_EQ(during, 0);
    // Every update jumped: the work was all done.
    expectNear(worldPoint(blue->body_), {0, 0, -1000 - 3 * 1000});
    expectNear(worldPoint(loop->body_), {0, 0, -500 - 3 * 3000});
    EXPECT_FLOAT_EQ(white->phase_, 0.06f);
}

}  // namespace
