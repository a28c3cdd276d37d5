/*
 * Builds weapon systems in a small world and inspects them as constructed, with no shot launched.
 * Most checks read the first projectile of a gun's pool, since that is where images, models, names
 * and collision boxes hang; the blending checks read the state on the gun node itself. Paths and
 * numbers are pinned exactly, so changing an asset, an offset or the child order means changing
 * the expectation here too.
 */
#include <gtest/gtest.h>

#include <string>

#include <osg/Billboard>
#include <osg/BlendFunc>
#include <osg/Depth>
#include <osg/Texture2D>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "hero/weapons/doppel_laser.h"
#include "hero/weapons/hebi_missile_launcher.h"
#include "hero/weapons/laser_bill.h"
#include "hero/weapons/laser_bill_gun.h"
#include "hero/weapons/laser_enemy_gun.h"
#include "hero/weapons/mini_missile_launcher.h"
#include "hero/weapons/missile_enemy_launcher.h"
#include "hero/weapons/weapon_fixture.h"
#include "world/effects/trail.h"

namespace {

// The file name of the image on the billboard's first drawable; empty without one.
std::string imageFile(const osg::Billboard* billboard)
{
    // The billboard needs at least one drawable; a drawable without a state set is fine and ends
    // in the empty string.
    const osg::StateSet* state = billboard->getDrawable(0)->getStateSet();
    // Only texture unit 0 is looked at. The cast also gives null when the unit is empty or holds
    // another kind of texture.
    const auto* texture = state ? dynamic_cast<const osg::Texture2D*>(
                                      state->getTextureAttribute(0, osg::StateAttribute::TEXTURE))
                                : nullptr;
    return texture && texture->getImage() ? texture->getImage()->getFileName() : std::string();
}

class LooksTest : public ::testing::Test {
protected:
    // Must stay declared before muzzle, whose initializer calls into it; members are built in
    // declaration order.
    WeaponWorld scene;
    osg::Node* muzzle = scene.muzzle(osg::Vec3f());
};

TEST_F(LooksTest, TheShipsLaserShowsOneSpriteAndOneStreakPerLevelFromTheParticleImages)
{
    auto* gun = new LaserBillGun(scene.world, muzzle);
    // The cast is unchecked, so it relies on this gun's pool holding LaserBill objects.
    const auto* shot = static_cast<const LaserBill*>(gun->getPool()[0]);
    // Node mask 0 keeps visitors, the cull traversal included, out of the shot while it waits in
    // the pool.
    EXPECT_EQ(shot->getNodeMask(), 0u);
    EXPECT_EQ(shot->getNumChildren(), 8u);
    // Indexed by level, so the row order matters and a new level needs a new row. Four rows of two
    // images match the 8 children counted above.
    const struct {
        const char* sprite;
        const char* streak;
    } levels[] = {
        {"data/particles/laser_64_2_new.png", "data/particles/laser2_64_2_new_long.png"},
        {"data/particles/laser_green_new.png", "data/particles/laser2_green_new.png"},
        {"data/particles/laser_red_new.png", "data/particles/laser2_red_new.png"},
        {"data/particles/laser_murasaki_new.png", "data/particles/laser2_murasaki_new.png"},
    };
    for (int level = 0; level < LaserBill::levelCount; ++level) {
        SCOPED_TRACE(level);
        const osg::Billboard* sprite = shot->getSprite(level);
        const osg::Billboard* streak = shot->getStreak(level);
        // Sprite and streak are masked off separately from the shot, so showing a level takes a
        // nonzero mask on the shot and on that level's billboards.
        EXPECT_EQ(sprite->getNodeMask(), 0u);
        EXPECT_EQ(streak->getNodeMask(), 0u);
        EXPECT_EQ(sprite->getMode(), osg::Billboard::POINT_ROT_EYE);
        // The sprite is offset 25 units towards -z, half the streak's length of 50, while the
        // streak is positioned at the shot's origin.
        EXPECT_EQ(sprite->getPosition(0), osg::Vec3(0, 0, -25));
        EXPECT_EQ(imageFile(sprite), levels[level].sprite);
        EXPECT_EQ(streak->getMode(), osg::Billboard::AXIAL_ROT);
        EXPECT_EQ(streak->getNormal(), osg::Vec3(0, 1, 0));
        EXPECT_EQ(streak->getPosition(0), osg::Vec3(0, 0, 0));
        EXPECT_EQ(imageFile(streak), levels[level].streak);
        // The streak runs along the shot: 8 wide, 50 long.
        const osg::BoundingBox bounds = streak->getDrawable(0)->getBoundingBox();
        // Only the extents are compared, so this does not pin where the quad is centred.
        EXPECT_FLOAT_EQ(bounds.xMax() - bounds.xMin(), 8.0f);
        EXPECT_FLOAT_EQ(bounds.zMax() - bounds.zMin(), 50.0f);
    }
}

TEST_F(LooksTest, EnemyShotsAndMissilesCarryTheirImagesAndModels)
{
    auto* laser = new LaserEnemyGun(scene.world, muzzle, 1);
    const auto* sprite = dynamic_cast<const osg::Billboard*>(laser->getPool()[0]->getChild(0));
    // Fatal, because the following checks dereference the pointer.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getMode(), osg::Billboard::POINT_ROT_EYE);
    EXPECT_EQ(imageFile(sprite), "data/particles/laser_red.png");

    // Filled and outlined: two groups, each holding the model; then the trail behind.
    for (ProjectileSystem* launcher : std::initializer_list<ProjectileSystem*>{
             new HebiMissileLauncher(scene.world, muzzle), new MiniMissileLauncher(scene.world, muzzle)}) {
        SCOPED_TRACE(launcher->className());
        const Proj* missile = launcher->getPool()[0];
        // Checked fatally before children are fetched by index, as the trail is expected at index
        // 2.
        ASSERT_EQ(missile->getNumChildren(), 3u);
        EXPECT_EQ(missile->getChild(0)->asGroup()->getNumChildren(), 1u);
        EXPECT_EQ(missile->getChild(1)->asGroup()->getNumChildren(), 1u);
        const auto* trail = dynamic_cast<const Trail*>(missile->getChild(2));
        ASSERT_NE(trail, nullptr);
        // The nose points along -z, so positive z is behind: 1.5 units here, 2.5 for the enemy
        // missile below.
        EXPECT_EQ(trail->getPosition(), osg::Vec3d(0, 0, 1.5));
    }

    auto* enemyLauncher = new MissileEnemyLauncher(scene.world, muzzle);
    const osg::Group* root = enemyLauncher->getPool()[0]->getChild(0)->asGroup();
    ASSERT_NE(root, nullptr);
    // Model and trail sit three levels below the missile: its first child, that node's first
    // child, and the first child of that again.
    const osg::Group* body = root->getChild(0)->asGroup()->getChild(0)->asGroup();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->getNumChildren(), 2u);
    // The reader's cache hands every user the same model.
    EXPECT_EQ(body->getChild(0),
              osgDB::readRefNodeFile("data/a.osga/minimissile.ive", osgDB::Registry::instance()->getOptions()).get());
    // The trail streams backwards from behind the missile.
    const auto* trail = dynamic_cast<const Trail*>(body->getChild(1));
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getPosition(), osg::Vec3d(0, 0, 2.5));
    // The attitude must carry -z onto +z, half a turn. The length of the difference is compared
    // because rotating by a quaternion can leave rounding residue.
    EXPECT_NEAR((trail->getAttitude() * osg::Vec3d(0, 0, -1) - osg::Vec3d(0, 0, 1)).length(), 0.0, 1e-9);
}

TEST_F(LooksTest, ProjectilesNameThemselvesToTheOtherSideOfAContact)
{
    // The class name and the type are independent: both lasers fired at the ship share one pair,
    // while the three missiles have three class names but only two types.
    const struct {
        ProjectileSystem* gun;
        const char* className;
        const char* type;
    } cases[] = {
        {new LaserBillGun(scene.world, muzzle), "LaserBill", "laser"},
        {new LaserEnemyGun(scene.world, muzzle, 1), "LaserEnemy", "laser_enemy"},
        {new DoppelLaser(scene.world, muzzle, 1), "LaserEnemy", "laser_enemy"},
        {new HebiMissileLauncher(scene.world, muzzle), "HebiMissile", "missile"},
        {new MiniMissileLauncher(scene.world, muzzle), "MiniMissile", "projectile"},
        {new MissileEnemyLauncher(scene.world, muzzle), "MissileEnemy", "projectile"},
    };
    for (const auto& c : cases) {
        const Proj* p = c.gun->getPool()[0];
        // Compares the characters; className returns a C string, and equal text need not share an
        // address.
        EXPECT_STREQ(p->className(), c.className);
        EXPECT_EQ(p->getType(), c.type) << c.className;
        EXPECT_EQ(p->getNodeMask(), 0u) << c.className;
        EXPECT_EQ(p->getBoxes().size(), 1u) << c.className;
    }
}

TEST_F(LooksTest, LasersBlendOverTheSceneInTheDepthSortedBin)
{
    for (ProjectileSystem* gun : std::initializer_list<ProjectileSystem*>{
             new LaserBillGun(scene.world, muzzle), new LaserEnemyGun(scene.world, muzzle, 1),
             new DoppelLaser(scene.world, muzzle, 1)}) {
        SCOPED_TRACE(gun->className());
        // With culling inactive, the gun's subgraph is not dropped because its bounding sphere
        // falls outside the view.
        EXPECT_FALSE(gun->getCullingActive());
        const osg::StateSet* state = gun->getStateSet();
        ASSERT_NE(state, nullptr);
        // Bin 1 is drawn after the default bin 0, so the scene is already there to blend over.
        // Depth sorting draws far items before near ones, which alpha blending needs for a correct
        // result.
        EXPECT_EQ(state->getBinNumber(), 1);
        EXPECT_EQ(state->getBinName(), "DepthSortedBin");
        EXPECT_EQ(state->getRenderBinMode(), osg::StateSet::USE_RENDERBIN_DETAILS);
        // The mode is a set of flags, so only the ON bit is tested and an added OVERRIDE or
        // PROTECTED would still pass.
        EXPECT_TRUE(state->getMode(GL_BLEND) & osg::StateAttribute::ON);
        // An unset mode reads as INHERIT, so this passes only if lighting is switched off
        // explicitly.
        EXPECT_EQ(state->getMode(GL_LIGHTING), osg::StateAttribute::OFF);
        const auto* blend = dynamic_cast<const osg::BlendFunc*>(state->getAttribute(osg::StateAttribute::BLENDFUNC));
        ASSERT_NE(blend, nullptr);
        // A texel with alpha 0.25 contributes a quarter of its colour and keeps three quarters of
        // what is behind it.
        EXPECT_EQ(blend->getSource(), static_cast<int>(GL_SRC_ALPHA));
        EXPECT_EQ(blend->getDestination(), static_cast<int>(GL_ONE_MINUS_SRC_ALPHA));
        const auto* depth = dynamic_cast<const osg::Depth*>(state->getAttribute(osg::StateAttribute::DEPTH));
        ASSERT_NE(depth, nullptr);
        // Lasers are still hidden by nearer solid geometry through the LEQUAL test, but write no
        // depth, so they cannot cut holes into one another.
        EXPECT_FALSE(depth->getWriteMask());
        EXPECT_EQ(depth->getFunction(), osg::Depth::LEQUAL);
    }

    auto* mini = new MiniMissileLauncher(scene.world, muzzle);
    EXPECT_FALSE(mini->getCullingActive());
    // getStateSet does not create one, so null shows that the launcher adds no render state of its
    // own.
    EXPECT_EQ(mini->getStateSet(), nullptr);
    auto* missiles = new MissileEnemyLauncher(scene.world, muzzle);
    EXPECT_TRUE(missiles->getCullingActive());
    EXPECT_EQ(missiles->getStateSet(), nullptr);
}

} // namespace
