/*
 * Checks the real level data: which obstacles stand where, whether passages can be reached, and
 * how far the seas stretch. The fixture loads the run folder's data for each test and keeps its
 * own list of the stages, which the tests walk by index, 0 to 5 for the stages that must grow
 * denser and 6 for the boss levels. Only the passage test sets levels up first, because it needs
 * collision boxes at their world positions; the others read the objects as loaded.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "hero/hero.h"
#include "world/collision/collision.h"
#include "world/collision/collision_box.h"
#include "world/obstacles/obstacle.h"
#include "world/scenery/ob_loop.h"
#include "world/scenery/sea.h"
#include "world/world.h"
#include "world_fixture.h"

namespace {

const char* const kKinds[] = {"Ob1", "Ob2", "ObArrow", "Fuusha", "ObTunnel", "ObstacleCube", "Daisu"};

// The real levels, each set up as the chain sets it up: shown at the origin and reset.
class LevelContent : public testing::Test {
protected:
    LevelContent()
    {
        // Whatever loading writes to stderr is caught and dropped, so a load message alone fails
        // no test.
        testing::internal::CaptureStderr();
        fixture.loadEverything();
        testing::internal::GetCapturedStderr();
        for (const World::Stage& stage : fixture.world->getStages())
            stages.push_back(stage);
    }

    static void setUp(Level* level)
    {
        level->setNodeMask(1);
        level->setPosition(osg::Vec3d());
        level->reset();
    }

    // An object that is no Obstacle makes the cast null and adds 0; classes derived from Obstacle
    // all count.
    static int obstacles(const Level* level)
    {
        int count = 0;
        for (Obj* obj : level->getObjects())
            count += dynamic_cast<Obstacle*>(obj) ? 1 : 0;
        return count;
    }

    // Declared before stages, so it is destroyed after them and the list lets go of its levels
    // while the world still stands.
    WorldFixture fixture{WorldFixture::Data::runFolder};
    std::vector<World::Stage> stages;
};

// The type names are gathered over all six stages, so a kind may be missing from one stage but not
// from all of them.
TEST_F(LevelContent, EveryObstacleKindStandsInTheFirstSixStagesAndTheyGrowDenser)
{
    std::set<std::string> seen;
    double previousAverage = 0.0;
    for (int stage = 0; stage < 6; ++stage) {
        int total = 0;
        for (const osg::ref_ptr<Level>& level : stages[static_cast<std::size_t>(stage)]) {
            EXPECT_GT(obstacles(level.get()), 0) << level->getName();
            total += obstacles(level.get());
            for (Obj* obj : level->getObjects())
                if (dynamic_cast<Obstacle*>(obj))
                    seen.insert(obj->getType());
        }
        // The average per level is compared, since stages may differ in their number of levels: 30
        // obstacles in 3 levels give 10. An equal average passes, a lower one fails.
        const double average = static_cast<double>(total) / static_cast<double>(stages[static_cast<std::size_t>(stage)].size());
        EXPECT_GE(average, previousAverage) << "stage " << stage + 1;
        previousAverage = average;
    }
    for (const char* kind : kKinds)
        EXPECT_EQ(seen.count(kind), 1u) << kind;
}

TEST_F(LevelContent, EveryPassageLiesWithinTheShipsReach)
{
    const HeroProperties& ship = fixture.world->hero->properties;
    // Where the ship's body box can reach: its centre within the bounds, plus its own size.
    const btVector3 reachLow(-static_cast<float>(ship.boundX) - ship.bodyHalfExtents.x(),
                             -static_cast<float>(ship.boundY) - ship.bodyHalfExtents.y(), -1e9f);
    // With a bound of 3 and a half extent of 1 the reach runs from -4 to 4. Depth plays no part in
    // the check below.
    const btVector3 reachHigh(static_cast<float>(ship.boundX) + ship.bodyHalfExtents.x(),
                              static_cast<float>(ship.boundY) + ship.bodyHalfExtents.y(), 1e9f);
    int passages = 0;
    for (const World::Stage& stage : stages)
        for (const osg::ref_ptr<Level>& level : stage) {
            setUp(level.get());
            for (Obj* obj : level->getObjects()) {
                auto* obstacle = dynamic_cast<Obstacle*>(obj);
                if (!obstacle)
                    continue;
                for (const CollisionBox* box : obstacle->getBoxes()) {
                    if (box->group != Obstacle::kPassageGroup)
                        continue;
                    ++passages;
                    btVector3 low, high;
                    // Measured in world space, hence the setUp above. A turned box is measured by
                    // the axis-aligned box around it.
                    box->getCollisionShape()->getAabb(box->getWorldTransform(), low, high);
                    // Overlap is enough, the whole ship need not fit. The comparisons are strict:
                    // with a reach up to 4, a passage starting at exactly 4 fails.
                    const bool reached = low.x() < reachHigh.x() && high.x() > reachLow.x() && low.y() < reachHigh.y() &&
                                         high.y() > reachLow.y();
                    EXPECT_TRUE(reached) << level->getName() << " " << obj->getType() << " at "
                                         << box->getWorldTransform().getOrigin().x() << ", "
                                         << box->getWorldTransform().getOrigin().y();
                }
            }
            // Put away before the next level is set up, so the loop never shows two of them at
            // once.
            level->deactivate();
            level->setNodeMask(0);
        }
    // Without this the test would pass with nothing checked if no box carried the passage group.
    EXPECT_GT(passages, 20);
}

TEST_F(LevelContent, AWhiteSeaRunsUnderTheWholeFirstStage)
{
    for (const osg::ref_ptr<Level>& level : stages[0]) {
        // A level without a sea keeps farthest at 0 and so fails against a rail that ends at a
        // negative z.
        float nearest = 0.0f, farthest = 0.0f;
        for (Obj* obj : level->getObjects()) {
            auto* sea = dynamic_cast<Sea*>(obj);
            if (!sea)
                continue;
            const osg::Matrix matrix = sea->getMatrix();
            // An unscaled sea counts as 500 long. At a z scale of 4 half is 1000, so a sea centred
            // at -900 runs from 100 to -1900.
            const float half = 250.0f * static_cast<float>(matrix.getScale().z());
            const float z = static_cast<float>(matrix.getTrans().z());
            nearest = std::max(nearest, z + half);
            farthest = std::min(farthest, z - half);
            EXPECT_TRUE(sea->white_) << level->getName();
        }
        EXPECT_GE(nearest, 0.0f) << level->getName();
        EXPECT_LE(farthest, level->railEnd().z()) << level->getName() << ": the sea ends before the track";
    }
}

TEST_F(LevelContent, BossLevelsLeapfrogTwoSeasAndLoopTheirScenery)
{
    for (const osg::ref_ptr<Level>& level : stages[6]) {
        std::vector<osg::Matrix> seas;
        int loops = 0;
        for (Obj* obj : level->getObjects()) {
            if (auto* sea = dynamic_cast<Sea*>(obj))
                seas.push_back(sea->getMatrix());
            else if (dynamic_cast<ObLoop*>(obj))
                ++loops;
        }
        // Asserted rather than expected, because the lines below index both seas.
        ASSERT_EQ(seas.size(), 2u) << level->getName();
        const double size = seas[0].getScale().z();
        EXPECT_EQ(seas[1].getScale().z(), size);
        // Seas of scale 2 are 1000 long and must stand 1000 apart, edge to edge; which of them
        // comes first is left open.
        EXPECT_NEAR(std::abs(seas[0].getTrans().z() - seas[1].getTrans().z()), 500.0 * size, 1e-3)
            << "so that a jump of twice that leaves no gap";
        EXPECT_GT(loops, 20) << level->getName();
    }
}

}  // namespace
