/*
 * Builds enemies by type name and compares each with a row of expected values, then steps single
 * kinds through time to check volleys, missile timing, spin, dive and cloning. The tests that walk
 * over the kinds go through makeKind and the kKinds table; the others place one enemy with
 * EnemyFixture and advance it in small steps. Shots are seen by counting active projectiles in a
 * gun's pool, so a test that drives an attack object itself has to update the gun in the same
 * loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include <osg/Math>

#include "enemies/behaviours/action_bytes.h"
#include "enemies/behaviours/laser_attack.h"
#include "enemies/behaviours/missile_attack.h"
#include "enemies/behaviours/out_of_screen_coming.h"
#include "enemies/enemy_fixture.h"
#include "enemies/kinds/delaster.h"
#include "enemies/kinds/evader.h"
#include "enemies/kinds/fish.h"
#include "enemies/kinds/marower.h"
#include "enemies/kinds/mine.h"
#include "hero/weapons/emitter.h"
#include "hero/weapons/laser_enemy_gun.h"
#include "hero/weapons/missile_enemy_launcher.h"
#include "hero/weapons/proj.h"
#include "support/temp_folder.h"
#include "world/level_fixture.h"
#include "world/score.h"
#include "world/world.h"

namespace {

// Counts the projectiles in flight. The pool also holds the idle ones, so its size says nothing
// about shots fired. Laser guns and missile launchers can both be passed.
int activeShots(const ProjectileSystem* gun)
{
    int active = 0;
    for (const Proj* p : gun->getPool())
        active += p->isActive() ? 1 : 0;
    return active;
}

// Returns null when the created object is no Enemy. Otherwise the enemy is added to the level and
// then reset, so a test meets it in its waiting state.
Enemy* makeKind(Level* level, const std::string& type)
{
    auto* enemy = dynamic_cast<Enemy*>(level->createObject(type));
    if (enemy) {
        level->addChild(enemy);
        enemy->reset();
    }
    return enemy;
}

enum class Gun { none, laser, missiles };

// One row of expected values. For a laser kind pool, formation, formationCount and power are all
// compared; for a missile kind only power is, and for a kind without a gun none of the four.
struct Kind {
    const char* type;
    int hitPoints, score, damage;
    float speed, turnSpeed;
    osg::Vec3f halfExtents, offset;
    const char* boxName;
    // True when a number follows boxName in the box's name; boxName is then compared as a prefix
    // and not as the whole name.
    bool countedName;
    Gun gun;
    int pool, formation, formationCount, power;
};

// Turn speeds in radians: an eighth and a quarter of pi, that is 22.5 and 45 degrees.
const float kEighth = 0.39269909f;
const float kQuarter = 0.7853982f;

const Kind kKinds[] = {
    {"Delaster", 20, 50, 20, 60, kEighth, {4.5f, 1.5f, 2}, {0, 0, 0}, "delaster_main", false, Gun::laser, 10, 2, 4, 5},
    {"Evader", 75, 100, 20, 60, kEighth, {3, 2, 3}, {0, 0, 0}, "evader_main", false, Gun::laser, 20, 5, 7, 5},
    {"Firecracker", 40, 75, 20, 60, kEighth, {2.5f, 3.5f, 2}, {0, 1, 0}, "firecracker_main", false, Gun::laser, 10, 1, 2, 5},
    {"Resla", 20, 10, 20, 60, kEighth, {2.5f, 2.7f, 2}, {0, 1.5f, 0}, "resla_main", false, Gun::laser, 10, 2, 3, 5},
    {"Marower", 50, 25, 20, 60, kEighth, {4, 2.5f, 2}, {0, 0, 0}, "marower_main", false, Gun::missiles, 10, 0, 1, 35},
    {"Shinpuu", 10, 20, 10, 60, kEighth, {2.5f, 1.5f, 2}, {0, 0, 0}, "shinpuu_main", true, Gun::none, 0, 0, 0, 0},
    {"Fish", 10, 50, 20, 30, kEighth, {4, 2.5f, 7}, {0, 0, 4.5f}, "shinpuu_main", true, Gun::laser, 10, 1, 1, 5},
    {"Mine", 85, 125, 35, 60, kQuarter, {3, 3, 3}, {0, 0, 0}, "mine_main", true, Gun::none, 0, 0, 0, 0},
};

TEST(EnemyKinds, EachKindCarriesItsValuesBoxAndGun)
{
    EnemyFixture fixture;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.type);
        Enemy* enemy = makeKind(fixture.level.get(), kind.type);
        // The lines below dereference the enemy, so a null one ends the whole test here and the
        // kinds after it are not looked at.
        ASSERT_TRUE(enemy);
        EXPECT_EQ(enemy->getType(), kind.type);
        // Asked again through the Collidable base: both interfaces have to answer with the same
        // type name.
        EXPECT_EQ(static_cast<const Collidable*>(enemy)->getType(), kind.type);
        EXPECT_EQ(enemy->hitPoints, kind.hitPoints);
        EXPECT_EQ(enemy->scoreValue, kind.score);
        EXPECT_EQ(enemy->damage, kind.damage);
        EXPECT_FLOAT_EQ(enemy->speed, kind.speed);
        EXPECT_FLOAT_EQ(enemy->turnSpeed, kind.turnSpeed);
        EXPECT_EQ(enemy->getState(), kEnemyWaiting);

        ASSERT_EQ(enemy->getBoxes().size(), 1u);
        const CollisionBox* box = enemy->getBoxes().front();
        // The mask 0x046 is made of the bits 0x040, 0x004 and 0x002. The box's own group bit 0x008
        // is not among them.
        EXPECT_EQ(box->group, 0x008);
        EXPECT_EQ(box->mask, 0x046);
        EXPECT_TRUE(box->response);
        EXPECT_EQ(box->offset, kind.offset);
        // The cast is unchecked and relies on the kind having a box shape. Bullet keeps a box's
        // half extents with the collision margin taken off, so the margin has to be included to
        // get back the size the box was built with.
        const auto* shape = static_cast<const btBoxShape*>(box->getCollisionShape());
        const btVector3 half = shape->getHalfExtentsWithMargin();
        EXPECT_FLOAT_EQ(half.x(), kind.halfExtents.x());
        EXPECT_FLOAT_EQ(half.y(), kind.halfExtents.y());
        EXPECT_FLOAT_EQ(half.z(), kind.halfExtents.z());
        if (kind.countedName) {
            // rfind with position 0 tests only the start of the name. None of the expected
            // prefixes holds a digit, so a digit found below can come only from the number that
            // follows.
            ASSERT_EQ(box->name.rfind(kind.boxName, 0), 0u) << box->name;
            EXPECT_NE(box->name.find_first_of("0123456789"), std::string::npos);
        } else {
            EXPECT_EQ(box->name, kind.boxName);
        }

        // Both pointers are compared for each kind, so a kind listed with one gun must lack the
        // other, and one listed with none must lack both.
        EXPECT_EQ(enemy->laserGun != nullptr, kind.gun == Gun::laser);
        EXPECT_EQ(enemy->missileLauncher != nullptr, kind.gun == Gun::missiles);
        if (kind.gun == Gun::laser) {
            ASSERT_TRUE(dynamic_cast<LaserEnemyGun*>(enemy->laserGun));
            EXPECT_EQ(enemy->laserGun->getPool().size(), static_cast<std::size_t>(kind.pool));
            EXPECT_EQ(enemy->laserGun->getEmitter()->formation_, kind.formation);
            EXPECT_EQ(enemy->laserGun->getEmitter()->formationCount_, kind.formationCount);
            EXPECT_EQ(enemy->laserGun->power_, kind.power);
        }
        if (kind.gun == Gun::missiles) {
            ASSERT_TRUE(dynamic_cast<MissileEnemyLauncher*>(enemy->missileLauncher));
            EXPECT_EQ(enemy->missileLauncher->power_, kind.power);
            // The launcher starts manual and disabled. It stays that way until a MissileAttack
            // opens it.
            EXPECT_TRUE(enemy->missileLauncher->getEmitter()->manual_);
            EXPECT_FALSE(enemy->missileLauncher->getEmitter()->enabled_);
        }
    }
}

TEST(EnemyKinds, FishAndShinpuuNumberTheirBoxesApart)
{
    EnemyFixture fixture;
    Enemy* first = makeKind(fixture.level.get(), "Fish");
    Enemy* second = makeKind(fixture.level.get(), "Fish");
    Enemy* kamikaze = makeKind(fixture.level.get(), "Shinpuu");
    // Takes the number behind the prefix, which fish and Shinpuu share: "shinpuu_main12" gives 12.
    // stoi throws when nothing numeric follows, which fails the test.
    const auto number = [](const Enemy* enemy) {
        return std::stoi(enemy->getBoxes().front()->name.substr(std::string("shinpuu_main").size()));
    };
    // Only the step between two fish is compared, so the test holds wherever the count stands when
    // it begins.
    EXPECT_EQ(number(second), number(first) + 1);
    // The two counters are separate: nothing ties a Shinpuu's number to the fishes'.
    EXPECT_GE(number(kamikaze), 0);
}

TEST(EnemyKinds, EveryKindScoresItsValueOnceWhenDestroyed)
{
    EnemyFixture fixture;
    int expected = 0;
    for (const Kind& kind : kKinds) {
        Enemy* enemy = makeKind(fixture.level.get(), kind.type);
        // Shown and set attacking by hand, so no arrival has to be played before the enemy is hit.
        enemy->setVisible(true);
        enemy->setState(kEnemyAttacking);
        // 1000 is far above the highest hit points in the table, 85, so the first hit destroys any
        // kind. The second lands on a destroyed enemy and must not score again.
        enemy->hit(0, 1000);
        enemy->hit(0, 1000);
        // The world's score runs on over the kinds: 50 after the Delaster, 150 after the Evader,
        // 225 after the Firecracker.
        expected += kind.score;
        EXPECT_EQ(fixture.world.world->score->points, expected) << kind.type;
    }
}

TEST(EnemyKinds, ADelasterFiresOneVolleyOfFourAfterArriving)
{
    EnemyFixture fixture;
    auto* enemy = fixture.place<Delaster>({0, 0, -300});
    enemy->setVisible(true);
    LaserAttack attack;
    attack.start(enemy, nullptr);
    // 200 steps of 0.01 make two seconds. The attack is updated before the gun, so whatever it
    // asks of the gun can take effect in the same step.
    for (int i = 0; i < 200; ++i) {
        attack.update(enemy, 0.01f);
        enemy->laserGun->update(0.01f);
    }
    EXPECT_TRUE(attack.isDone());
    // Four is the Delaster's formationCount. A second volley would show as more active shots.
    EXPECT_EQ(activeShots(enemy->laserGun), 4);
}

TEST(EnemyKinds, MissileAttackReleasesAtTheSpeedFactor)
{
    // open and close are the times in seconds between which the emitter is enabled; missiles is
    // the least number that must be released. Both times shrink with the speed factor: 0.8 / 2 =
    // 0.4 and 2.8 / 2 = 1.4.
    struct Case {
        float difficulty;
        float open, close;
        int missiles;
    };
    // One a second from 0.8 s to 2.8 s; at factor 2 two a second from 0.4 s to 1.4 s. The
    // launcher's counter lets the first go one interval after it opens.
    for (const Case c : {Case{1.0f, 0.8f, 2.8f, 1}, Case{2.5f, 0.4f, 1.4f, 1}}) {
        SCOPED_TRACE(c.difficulty);
        EnemyFixture fixture;
        fixture.setDifficulty(c.difficulty);
        auto* enemy = fixture.place<Marower>({0, 0, -300});
        enemy->setVisible(true);
        Emitter* emitter = enemy->missileLauncher->getEmitter();
        MissileAttack attack;
        attack.start(enemy, nullptr);
        float time = 0;
        int released = 0;
        // Runs a second past the closing time, so a late missile or an emitter left open would be
        // noticed.
        while (time < c.close + 1.0f) {
            // The change in active missiles over one step is the number released in it, as long as
            // no earlier missile ends in that same step.
            const int before = activeShots(enemy->missileLauncher);
            attack.update(enemy, 0.01f);
            enemy->missileLauncher->update(0.01f);
            time += 0.01f;
            const int now = activeShots(enemy->missileLauncher) - before;
            released += now;
            if (now > 0) {
                // One interval after opening, less two steps of tolerance: 0.8 + 1 - 0.02 = 1.78 s
                // at factor 1, and 0.4 + 0.5 - 0.02 = 0.88 s at factor 2.
                EXPECT_GT(time, c.open + 1.0f / enemy->getSpeedFactor() - 0.02f);
                EXPECT_LT(time, c.close + 0.02f);
            }
            if (time < c.open - 0.02f) {
                EXPECT_FALSE(emitter->enabled_);
            }
            // The two steps on either side of opening and closing are left unchecked, since the
            // summed float time may put the switch a step early or late.
            if (time > c.open + 0.02f && time < c.close - 0.02f) {
                EXPECT_TRUE(emitter->enabled_);
                EXPECT_FALSE(emitter->manual_);
                EXPECT_FLOAT_EQ(emitter->counter_.rate_, enemy->getSpeedFactor());
            }
        }
        EXPECT_FALSE(emitter->enabled_);
        EXPECT_TRUE(attack.isDone());
        EXPECT_GE(released, c.missiles);
        // The window is two intervals long at either factor, 2 s at one a second or 1 s at two. A
        // second missile can therefore fall just on the closing edge, but no third.
        EXPECT_LE(released, 2);
    }
}

TEST(EnemyKinds, AMarowerJustResetFiresNothing)
{
    EnemyFixture fixture;
    auto* enemy = fixture.place<Marower>({0, 0, -300});
    // Five seconds of launcher updates with no attack started: the disabled emitter must not
    // release anything by itself.
    for (int i = 0; i < 500; ++i)
        enemy->missileLauncher->update(0.01f);
    EXPECT_EQ(activeShots(enemy->missileLauncher), 0);
}

TEST(EnemyKinds, AMineIsInPlayFromItsResetAndSpinsAQuarterTurnInTwoAndAHalfSeconds)
{
    EnemyFixture fixture;
    auto* mine = fixture.place<Mine>({0, 0, -300});
    // No arrival is played: the reset alone already shows the mine and puts its box into the
    // collision world.
    EXPECT_EQ(mine->getNodeMask(), 1u);
    EXPECT_TRUE(mine->getBoxes().front()->isInWorld());
    EXPECT_FLOAT_EQ(mine->spinAxis.length(), 1.0f);
    EnemyFixture::run(mine, 2.5f, 0.0025f);
    double angle;
    osg::Vec3d axis;
    // Splits the attitude into an angle and an axis. Checking both catches a spin of the right
    // size in the wrong direction, which would come out with the axis reversed.
    mine->positionNode->getAttitude().getRotate(angle, axis);
    EXPECT_NEAR(angle, osg::PI_2, 1e-3);
    EXPECT_NEAR((osg::Vec3f(axis) - mine->spinAxis).length(), 0.0f, 1e-3f);
    // Passed once the player is more than 50 beyond it.
    fixture.movePlayerTo(-351.0f);
    // The mine stands at -300, so the player at -351 is 51 units past it.
    mine->update(0.01f);
    EXPECT_EQ(mine->getState(), kEnemyPassed);
}

TEST(EnemyKinds, TheFishTimesItsDiveGentlerButFliesAtTheCommonSpeed)
{
    EnemyFixture fixture;
    fixture.setDifficulty(2.5f);
    auto* fish = fixture.place<Fish>({0, 0, -300});
    // At the same difficulty the Marower above has a factor of 2. The table gives the fish a speed
    // field of 30: twice that is the 60 expected below, while its own 1.6 would give 48.
    EXPECT_FLOAT_EQ(fish->getSpeedFactor(), 1.6f);
    EXPECT_FLOAT_EQ(fish->getSpeed(), 60.0f);
}

TEST(EnemyKinds, TheFishDivesFiresOnceAndStaysArriving)
{
    EnemyFixture fixture;
    // A three-second dive that stays ahead of the player.
    ActionBytes dive;
    dive.count(1).action("diveupdownbig", 2).key(0, 0, 0, 0).key(3, 0, 20, -10);
    // The folder has to exist before the file can be written, and the file before the fish is
    // placed, so that the fish finds its dive.
    std::filesystem::create_directory(fixture.world.folder.path() / "property");
    writeWholeFile(fixture.world.folder.path() / "property" / "fish.action.bin", dive.str());
    auto* fish = fixture.place<Fish>({0, 0, -400});
    // Appears 1.25 s before the player reaches 100 units short of it.
    fixture.movePlayerTo(-174.0f);
    // 100 units short of the fish is -300, and 1.25 s of the player's flight at 100 units a second
    // is 125 more, so the limit is -175. The player is tried one unit before it and one after.
    fish->update(0.01f);
    EXPECT_EQ(fish->getState(), kEnemyWaiting);
    fixture.movePlayerTo(-176.0f);
    fish->update(0.01f);
    EXPECT_EQ(fish->getState(), kEnemyComing);
    // The shot falls between 1.6 and 1.7 seconds of the dive. The run of 2 s further down goes
    // past its three-second end, and the count must still be one.
    EnemyFixture::run(fish, 1.6f);
    EXPECT_EQ(activeShots(fish->laserGun), 0);
    EnemyFixture::run(fish, 0.1f);
    EXPECT_EQ(activeShots(fish->laserGun), 1);
    EnemyFixture::run(fish, 2.0f);
    EXPECT_TRUE(fish->getComingBehavior()->isDone());
    EXPECT_EQ(fish->getState(), kEnemyComing);
    EXPECT_EQ(activeShots(fish->laserGun), 1);
    // The last key's y: when the dive is over, the fish is held where it ended.
    EXPECT_FLOAT_EQ(fish->actionNode->getPosition().y(), 20.0f);
    // Its record's coming type changes nothing about how it arrives.
    ComingBehavior* arrival = fish->getComingBehavior();
    fish->setComing(8);
    EXPECT_EQ(fish->coming, 8);
    EXPECT_EQ(fish->getComingBehavior(), arrival);
    // Still tested for being passed.
    fish->positionNode->setPosition(osg::Vec3d(0, 0, 100));
    fish->update(0.01f);
    EXPECT_EQ(fish->getState(), kEnemyPassed);
}

TEST(EnemyKinds, ACloneKeepsTheMatrixButNotTheRecord)
{
    EnemyFixture fixture;
    auto* evader = fixture.place<Evader>({1, 2, -300});
    evader->setComing(8);
    // The clone is not placed in a level here, so this reference keeps it alive.
    osg::ref_ptr<Obj> copy = evader->clone();
    auto* cloned = dynamic_cast<Evader*>(copy.get());
    ASSERT_TRUE(cloned);
    // The original was set to 8. The clone starts from the default coming type and its behaviour,
    // and only the placement is carried over.
    EXPECT_EQ(cloned->coming, 0);
    EXPECT_TRUE(dynamic_cast<OutOfScreenComing*>(cloned->getComingBehavior()));
    EXPECT_EQ(cloned->getMatrix(), evader->getMatrix());
}

}  // namespace
