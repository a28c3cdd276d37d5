/*
 * Puts a projectile at chosen points and checks whether a killer leaves it active, with a box and
 * with a plane, both measured from an owner node.
 */
#include <gtest/gtest.h>

#include <osg/MatrixTransform>

#include "hero/weapons/killer.h"
#include "hero/weapons/proj.h"

namespace {

class KillerTest : public ::testing::Test {
protected:
    // Whether a projectile at the place survives the killer.
    bool survives(const Killer& killer, const osg::Vec3f& place)
    {
        // Activated anew each time, because an earlier case may have killed the same projectile.
        shot->setActive(true);
        shot->setPosition(place);
        killer.kill(shot.get());
        return shot->isActive();
    }

    osg::ref_ptr<osg::MatrixTransform> owner = new osg::MatrixTransform;
    osg::ref_ptr<Proj> shot = new Proj(nullptr);
};

TEST_F(KillerTest, BoxModeKeepsPointsOnTheFacesAndKillsBeyond)
{
    // The ship laser's box: up to 600 ahead of the owner, nothing behind it, 1000 aside.
    const Killer killer = Killer::box(owner.get(), osg::Vec3f(0, 0, -300), osg::Vec3f(1000, 1000, 300));
    // A centre of -300 with a half size of 300 spans z from -600 to 0; x and y reach 1000 either
    // way.
    const struct {
        osg::Vec3f place;
        bool survives;
    } cases[] = {
        {{0, 0, -600}, true},   {{0, 0, 0}, true},       {{1000, -1000, -300}, true},
        {{0, 0, -600.1f}, false}, {{0, 0, 0.1f}, false}, {{1000.5f, 0, -300}, false},
        {{0, -1000.5f, -300}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(survives(killer, c.place), c.survives) << c.place.x() << " " << c.place.y() << " " << c.place.z();
}

TEST_F(KillerTest, TheBoxFollowsItsOwner)
{
    owner->setMatrix(osg::Matrix::translate(0, 0, -1000));
    const Killer killer = Killer::box(owner.get(), osg::Vec3f(0, 0, -300), osg::Vec3f(1000, 1000, 300));
    // With the owner at -1000 the box runs from -1600 to -1000, so -1600 lies on its face and -999
    // is one unit outside.
    EXPECT_TRUE(survives(killer, osg::Vec3f(0, 0, -1600)));
    EXPECT_FALSE(survives(killer, osg::Vec3f(0, 0, -999)));
}

TEST_F(KillerTest, PlaneModeKillsOnlyWhatHasPassedBehindTheOwner)
{
    owner->setMatrix(osg::Matrix::translate(0, 0, -50));
    const Killer killer = Killer::plane(owner.get(), osg::Vec3f());
    // Distance to the side does not count. A z of -50 lies on the plane and survives, while -49.9
    // is behind it.
    EXPECT_TRUE(survives(killer, osg::Vec3f(5000, 5000, -50)));
    EXPECT_FALSE(survives(killer, osg::Vec3f(0, 0, -49.9f)));
}

TEST_F(KillerTest, AnOwnerThatIsNullOrHiddenKillsNothing)
{
    // Far behind an owner at the origin, where a visible one would have the shot killed.
    const osg::Vec3f farAway(0, 0, 5000);
    EXPECT_TRUE(survives(Killer::plane(nullptr, osg::Vec3f()), farAway));
    owner->setNodeMask(0);
    EXPECT_TRUE(survives(Killer::plane(owner.get(), osg::Vec3f()), farAway));
}

} // namespace
