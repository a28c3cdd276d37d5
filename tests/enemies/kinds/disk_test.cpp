/*
 * Checks how a Disk waits, closes, turns its beam on the player and is passed, and that hits and
 * missile locks leave it alone. The player's position decides when an update starts the closing;
 * from then on a timer scaled by the speed factor makes the beam jump and widen. Animation, beam
 * node and collision box have to follow the same state, so the tests read all three. DiskTest
 * loads real models through a shared cache, while DiskWithoutModel and DiskInPlay do without the
 * data and show that the rules hold with no animations.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <osg/Math>
#include <osg/NodeVisitor>
#include <osgAnimation/StackedTransformElement>
#include <osgAnimation/Target>
#include <osgAnimation/UpdateMatrixTransform>
#include <osgDB/Registry>

#include "app/random.h"
#include "enemies/enemy_fixture.h"
#include "enemies/kinds/disk.h"
#include "hero/hero.h"
#include "hero/lockon/missile_launcher.h"
#include "hero/weapons/emitter.h"
#include "hero/weapons/laser_enemy_gun.h"
#include "world/collision/collision.h"
#include "world/effects/flash_pool.h"
#include "world/record_io.h"
#include "world/score.h"
#include "world/world.h"

namespace {

// Compares the axes one by one, so a failure names the component that is off.
void expectNear(const osg::Vec3f& actual, const osg::Vec3f& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// As in the game, the reader's cache hands every user the same model; afterwards the previous
// options come back and nothing read stays cached.
class SharedModels {
public:
    // The previous options are held by a counted reference, because the registry lets go of them
    // when the caching ones are installed.
    SharedModels() : previous(osgDB::Registry::instance()->getOptions())
    {
        osg::ref_ptr<osgDB::Options> caching = new osgDB::Options;
        caching->setObjectCacheHint(osgDB::Options::CACHE_ALL);
        osgDB::Registry::instance()->setOptions(caching);
    }
    ~SharedModels()
    {
        // The options go back before the caches are emptied, so a test that follows neither caches
        // by accident nor receives a model used here.
        osgDB::Registry::instance()->setOptions(previous);
        osgDB::Registry::instance()->clearObjectCache();
        osgDB::Registry::instance()->clearArchiveCache();
    }

private:
    osg::ref_ptr<osgDB::Options> previous;
};

// The first node of that name below the start.
class FindNamed : public osg::NodeVisitor {
public:
    // Visiting all children also enters switched-off branches that a traversal of active children
    // would skip.
    explicit FindNamed(const std::string& name) : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN), name(name) {}
    void apply(osg::Node& node) override
    {
        // Once a node is found nothing more is traversed or replaced, so the first match in
        // depth-first order stays.
        if (!found && node.getName() == name)
            found = &node;
        if (!found)
            traverse(node);
    }

    std::string name;
    osg::Node* found = nullptr;
};

// How far the disk's first petal is folded up, in degrees: between 6 and 14 while it idles,
// 78 once closed. Read from the pose its animations write to its own model.
double petalDegrees(Disk* disk)
{
    FindNamed finder("petal0");
    disk->getBodyNode()->accept(finder);
    // The fatal ASSERT macros need a function that returns void. This one records the failure and
    // returns -1, an angle that cannot pass for one of the expected poses.
    EXPECT_TRUE(finder.found);
    if (!finder.found)
        return -1.0;
    // The animations write to the targets of this callback, and the node's matrix is filled from
    // them in an update traversal. Reading the target gives the pose without needing that
    // traversal.
    auto* update = dynamic_cast<osgAnimation::UpdateMatrixTransform*>(finder.found->getUpdateCallback());
    EXPECT_TRUE(update);
    if (!update)
        return -1.0;
    for (const auto& element : update->getStackedTransforms()) {
        if (auto* rotation = dynamic_cast<osgAnimation::QuatTarget*>(element->getTarget())) {
            double angle;
            osg::Vec3d axis;
            // The quaternion comes apart into an axis and an angle in radians; the axis is not
            // needed.
            rotation->getValue().getRotate(angle, axis);
            return osg::RadiansToDegrees(angle);
        }
    }
    ADD_FAILURE() << "the petal has no rotation";
    return -1.0;
}

bool playing(const Disk* disk, const std::string& name)
{
    // Needs a disk whose model has loaded, since without one there is no manager to ask.
    return disk->animations.getManager()->isPlaying(name);
}

// Float steps would add up to one update too many.
void runSteps(Disk* disk, int steps, float dt)
{
    for (int i = 0; i < steps; ++i)
        disk->update(dt);
}

osg::Vec3f beamScale(const Disk* disk)
{
    // The node keeps its scale in doubles. As floats the values can be compared exactly with the
    // float vectors in the tests.
    return osg::Vec3f(disk->beamNode->getScale());
}

// A disk far ahead of the player waits; one 100 units closer than its point has closed.
class DiskTest : public testing::Test {
protected:
    // Declared before the fixture, so the cache is on before the first model loads and is emptied
    // after the fixture has gone.
    SharedModels shared;
    EnemyFixture fixture{WorldFixture::Data::runFolder};
    World* world = fixture.world.world;
};

TEST_F(DiskTest, ClosesOneAndThreeEighthsSecondsBeforeThePlayerReachesItsPoint)
{
    struct Case {
        int distance;
        // The player at 100 units a second reaches the point distance in front of the disk
        // 1.375 s after passing here.
        float acts;
    };
    // With the disk at -1000 and a distance of 100 the point is -900, and 1.375 seconds at 100 a
    // second are 137.5 units, hence -762.5. A distance of 300 moves the line to -562.5, and 0
    // moves it to -862.5.
    for (const Case c : {Case{100, -762.5f}, Case{300, -562.5f}, Case{0, -862.5f}}) {
        SCOPED_TRACE(c.distance);
        // The case before left the player far down the track; he goes back so that the next disk
        // starts out waiting.
        fixture.movePlayerTo(0.0f);
        auto* disk = fixture.place<Disk>({0, 0, -1000});
        disk->distance = c.distance;
        ASSERT_TRUE(disk->animations.getManager());
        EXPECT_TRUE(playing(disk, "idle"));

        fixture.movePlayerTo(c.acts + 0.5f);
        // Half a second passes with the player half a unit short of the line: time alone must not
        // set the disk off.
        EnemyFixture::run(disk, 0.5f);
        EXPECT_EQ(disk->getState(), kEnemyWaiting);
        EXPECT_TRUE(playing(disk, "idle"));
        EXPECT_FALSE(playing(disk, "close"));

        fixture.movePlayerTo(c.acts - 0.5f);
        disk->update(0.01f);
        EXPECT_EQ(disk->getState(), kEnemyComing);
        EXPECT_TRUE(playing(disk, "close"));
        EXPECT_FALSE(playing(disk, "idle"));
        // The update that starts the closing does not advance the beam's timer, and the beam keeps
        // its waiting size.
        EXPECT_FLOAT_EQ(disk->beamTimer, 0.0f);
        EXPECT_EQ(beamScale(disk), osg::Vec3f(0.5f, 0.5f, 0.5f));
    }
}

TEST_F(DiskTest, TheBeamJumpsThenWidensAtTheSpeedFactor)
{
    struct Case {
        float difficulty, factor;
    };
    const float dt = 0.001f;
    for (const Case c : {Case{1.0f, 1.0f}, Case{2.5f, 2.0f}}) {
        SCOPED_TRACE(c.factor);
        fixture.setDifficulty(c.difficulty);
        // Well past the line at which the disk acts, so the first update below starts the closing
        // and time can be counted from there.
        fixture.movePlayerTo(-900.0f);
        auto* disk = fixture.place<Disk>({0, 0, -1000});
        ASSERT_FLOAT_EQ(disk->getSpeedFactor(), c.factor);
        disk->update(dt);
        ASSERT_EQ(disk->getState(), kEnemyComing);

        float time = 0.0f, jumped = -1.0f, widest = -1.0f;
        // Jump and widening take 1.25 and 0.75 seconds at factor 1, two in all. The third second
        // shows that the beam then stays as it is.
        while (time < 3.0f / c.factor) {
            // The state from before the step picks out the one update in which the beam jumps from
            // 0.5 all round to 2, 1, 2.
            const short before = disk->getState();
            disk->update(dt);
            time += dt;
            const osg::Vec3f scale = beamScale(disk);
            if (before == kEnemyComing && disk->getState() == kEnemyAttacking) {
                jumped = time;
                EXPECT_EQ(scale, osg::Vec3f(2, 1, 2));
            }
            if (jumped >= 0.0f) {
                EXPECT_EQ(disk->getState(), kEnemyAttacking);
                // After the jump the beam grows sideways alone: its height stays at 1, both widths
                // stay equal and neither exceeds 8.
                EXPECT_EQ(scale.y(), 1.0f);
                EXPECT_EQ(scale.x(), scale.z());
                EXPECT_LE(scale.x(), 8.0f);
            } else {
                EXPECT_EQ(scale, osg::Vec3f(0.5f, 0.5f, 0.5f));
            }
            // The exact comparison works because the growth is stopped at 8; a width that stepped
            // past it would fail the check above.
            if (widest < 0.0f && scale.x() == 8.0f)
                widest = time;
        }
        // At factor 2 the jump comes after 0.625 seconds and the widening takes 0.375. Two steps
        // of slack cover the step in which a change falls and the rounding of the summed time.
        EXPECT_NEAR(jumped, 1.25f / c.factor, 2 * dt);
        EXPECT_NEAR(widest - jumped, 0.75f / c.factor, 2 * dt);
        EXPECT_EQ(beamScale(disk), osg::Vec3f(8, 1, 8));
        // The box took the beam's size and stands at the disk.
        const btVector3& scaling = disk->beamBox->getCollisionShape()->getLocalScaling();
        expectNear({scaling.x(), scaling.y(), scaling.z()}, {8, 1, 8});
        expectNear(boxOrigin(disk->beamBox), {0, 0, -1000});
        EXPECT_TRUE(disk->beamBox->isInWorld());
    }
}

TEST_F(DiskTest, HitsChangeNothingAndMissilesNeverLockOn)
{
    fixture.movePlayerTo(-900.0f);
    auto* disk = fixture.place<Disk>({0, 0, -1000});
    // Half a second is less than the 1.25 the closing takes, so the disk is caught in the middle
    // of it.
    EnemyFixture::run(disk, 0.5f);
    ASSERT_EQ(disk->getState(), kEnemyComing);
    ASSERT_TRUE(disk->getMaterial());
    const osg::Vec4 diffuse = disk->getMaterial()->getDiffuse(osg::Material::FRONT);
    const osg::Vec4 emission = disk->getMaterial()->getEmission(osg::Material::FRONT);

    ShipSideBox laser(world->collision, "laser", 0x004, 15);
    // The laser is put on the disk before its box is switched on, so the pass finds the two
    // together. The direct hit afterwards tries the other way in, without the collision world.
    laser.box->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, -1000)));
    laser.enableBoxes();
    world->collision->update(0.01f);
    disk->hit(1, 100);
    // One more update gives a hit flash or a change of state the chance to show.
    disk->update(0.01f);

    EXPECT_EQ(disk->getMaterial()->getDiffuse(osg::Material::FRONT), diffuse);
    EXPECT_EQ(disk->getMaterial()->getEmission(osg::Material::FRONT), emission);
    // The disk has no hit points to begin with. A hit that was counted would take them below zero
    // or blow it up, as reaching zero does for other enemies.
    EXPECT_EQ(disk->hitPoints, 0);
    EXPECT_EQ(disk->getState(), kEnemyComing);
    EXPECT_EQ(world->score->hits, 0);
    EXPECT_EQ(world->score->points, 0);
    EXPECT_EQ(world->score->kills, 0);
    for (const auto& flash : world->flashes->getFlashes())
        EXPECT_EQ(flash->getPhase(), Flash::kIdle);

    EXPECT_FALSE(disk->isLockable());
    EXPECT_FALSE(disk->isTargetable());
    MissileLauncher* launcher = world->hero->launcher;
    // The launcher is put into its locking state by hand, so that a refusal comes from the disk
    // and not from a launcher that is not ready.
    launcher->lockHeld_ = true;
    launcher->state_ = MissileLauncher::kLocking;
    const int available = launcher->locksAvailable_;
    launcher->lock(disk, 1);
    // A refused lock must cost nothing: no lock is used up, no damage is set aside and no entry is
    // taken.
    EXPECT_EQ(launcher->locksAvailable_, available);
    EXPECT_EQ(disk->pendingDamage, 0);
    for (const LockEntry& entry : launcher->entries_)
        EXPECT_FALSE(entry.used_);
}

TEST_F(DiskTest, SpinsHalfATurnASecondAndIdlesWhileWaiting)
{
    // Far enough ahead that the player, who stays put, never sets it off.
    auto* disk = fixture.place<Disk>({0, 0, -5000});
    EXPECT_NEAR(petalDegrees(disk), 6.0, 0.5);
    const osg::Vec3d forward(0, 0, -1);
    // 100 steps of 0.005 are half a second and so a quarter turn, which takes the direction from
    // -z to -x. The next 100 complete the half turn to +z.
    runSteps(disk, 100, 0.005f);
    expectNear(osg::Vec3f(disk->headingNode->getAttitude() * forward), {-1, 0, 0});
    runSteps(disk, 100, 0.005f);
    expectNear(osg::Vec3f(disk->headingNode->getAttitude() * forward), {0, 0, 1});
    // "idle" opens the petals from 6 to 14 degrees in its first second.
    EXPECT_NEAR(disk->animationTime, 1.0f, 0.01f);
    EXPECT_NEAR(petalDegrees(disk), 14.0, 0.5);
    EXPECT_EQ(disk->getState(), kEnemyWaiting);
    EXPECT_TRUE(playing(disk, "idle"));
    EXPECT_EQ(beamScale(disk), osg::Vec3f(0.5f, 0.5f, 0.5f));
}

TEST_F(DiskTest, ClosingOneDiskLeavesTheOthersIdling)
{
    fixture.movePlayerTo(-800.0f);
    auto* closing = fixture.place<Disk>({0, 0, -1000});
    auto* waiting = fixture.place<Disk>({0, 0, -5000});
    // Both models come through the shared cache. If they had one manager between them, closing the
    // first disk would start the animation on the second as well.
    ASSERT_NE(closing->animations.getManager(), waiting->animations.getManager());
    // One second is enough for the petals to reach 78 degrees but short of the 1.25 at which the
    // beam jumps, so the disk is still closing afterwards.
    for (float t = 0.0f; t < 1.0f; t += 0.01f) {
        closing->update(0.01f);
        waiting->update(0.01f);
    }
    EXPECT_EQ(closing->getState(), kEnemyComing);
    EXPECT_TRUE(playing(closing, "close"));
    EXPECT_NEAR(petalDegrees(closing), 78.0, 0.5);
    EXPECT_EQ(waiting->getState(), kEnemyWaiting);
    EXPECT_TRUE(playing(waiting, "idle"));
    EXPECT_FALSE(playing(waiting, "close"));
    EXPECT_NEAR(petalDegrees(waiting), 14.0, 0.5);

    // A reset opens it again.
    closing->reset();
    EXPECT_TRUE(playing(closing, "idle"));
    EXPECT_FALSE(playing(closing, "close"));
}

TEST_F(DiskTest, IsPassedOnceMoreThanFiftyUnitsBehindThePlayer)
{
    auto* disk = fixture.place<Disk>({0, 0, -300});
    // 49 units behind, the disk still takes up its closing and keeps its box in the world. At 51
    // units it is passed, hidden, and its box is gone.
    fixture.movePlayerTo(-349.0f);
    disk->update(0.01f);
    EXPECT_EQ(disk->getState(), kEnemyComing);
    EXPECT_TRUE(disk->beamBox->isInWorld());
    fixture.movePlayerTo(-351.0f);
    disk->update(0.01f);
    EXPECT_EQ(disk->getState(), kEnemyPassed);
    EXPECT_EQ(disk->getNodeMask(), 0u);
    EXPECT_FALSE(disk->beamBox->isInWorld());
    // Further updates must leave a passed disk alone. The animation clock standing still shows
    // that they stop before doing their work.
    const float animated = disk->animationTime;
    EnemyFixture::run(disk, 0.5f);
    EXPECT_EQ(disk->getState(), kEnemyPassed);
    EXPECT_FALSE(disk->beamBox->isInWorld());
    EXPECT_EQ(disk->animationTime, animated);
}

// Without the data set the model, and so the animations, are missing: the disk still plays.
TEST(DiskWithoutModel, WaitsClosesAndGrowsItsBeamWithoutAnimations)
{
    EnemyFixture fixture;
    fixture.movePlayerTo(-900.0f);
    // The messages printed while the disk is built without its model are kept out of the test
    // output and not checked.
    testing::internal::CaptureStderr();
    auto* disk = fixture.place<Disk>({0, 0, -1000});
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(disk->animations.getManager());
    // Three seconds cover the 1.25 until the jump and the 0.75 of widening, so the beam must have
    // its full size without any animation to time it.
    EnemyFixture::run(disk, 3.0f);
    EXPECT_EQ(disk->getState(), kEnemyAttacking);
    EXPECT_EQ(beamScale(disk), osg::Vec3f(8, 1, 8));
    EXPECT_NEAR(disk->animationTime, 3.0f, 0.02f);
    disk->reset();
    EXPECT_EQ(disk->getState(), kEnemyWaiting);
    EXPECT_EQ(beamScale(disk), osg::Vec3f(0.5f, 0.5f, 0.5f));
}

// Disks without the data set, for rules that do not depend on the model. Building one may print
// messages, which place() swallows.
class DiskInPlay : public testing::Test {
protected:
    Disk* place(const osg::Vec3f& position)
    {
        testing::internal::CaptureStderr();
        Disk* disk = fixture.place<Disk>(position);
        testing::internal::GetCapturedStderr();
        return disk;
    }

    EnemyFixture fixture;
    World* world = fixture.world.world;
};

TEST_F(DiskInPlay, TheFactoryBuildsItWithItsValuesBoxAndGun)
{
    testing::internal::CaptureStderr();
    osg::ref_ptr<Obj> first = fixture.level->createObject("Disk");
    osg::ref_ptr<Obj> second = fixture.level->createObject("Disk");
    testing::internal::GetCapturedStderr();
    auto* disk = dynamic_cast<Disk*>(first.get());
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->getType(), "Disk");
    // The type can be asked for through the disk and through its Collidable side, and both must
    // give the same name.
    EXPECT_EQ(static_cast<const Collidable*>(disk)->getType(), "Disk");
    EXPECT_EQ(disk->scoreValue, 5);
    EXPECT_EQ(disk->damage, 20);
    EXPECT_FLOAT_EQ(disk->speed, 30.0f);
    EXPECT_FLOAT_EQ(disk->turnSpeed, 0.3926991f);
    EXPECT_EQ(disk->getBodyNode(), disk->bodyNode.get());
    EXPECT_EQ(disk->beamNode->getParent(0), disk->bodyNode.get());

    ASSERT_EQ(disk->getBoxes().size(), 1u);
    const CollisionBox* box = disk->getBoxes().front();
    EXPECT_EQ(box, disk->beamBox);
    EXPECT_EQ(box->group, 0x008);
    // 0x046 is made of the bits 0x040, 0x004 and 0x002. The laser boxes in these tests are in
    // group 0x004, so the disk's box does meet them; that hits do no harm is decided later.
    EXPECT_EQ(box->mask, 0x046);
    EXPECT_TRUE(box->response);
    const auto* cylinder = dynamic_cast<const btCylinderShape*>(box->getCollisionShape());
    ASSERT_TRUE(cylinder);
    // Measured before the reset below, while the shape has its built size. These extents include
    // the scaling, so at 0.5 they would read half as much. The 2 is half the height, along y.
    const btVector3 half = cylinder->getHalfExtentsWithMargin();
    EXPECT_FLOAT_EQ(half.x(), 5.0f);
    EXPECT_FLOAT_EQ(half.y(), 2.0f);
    EXPECT_FLOAT_EQ(half.z(), 5.0f);
    // The reset gives the box the waiting beam's size.
    disk->reset();
    EXPECT_FLOAT_EQ(cylinder->getLocalScaling().x(), 0.5f);
    EXPECT_FLOAT_EQ(cylinder->getLocalScaling().y(), 0.5f);
    EXPECT_EQ(disk->hitPoints, 0);
    const auto number = [](const Obj* obj) {
        // Box names end in a running number. The name must start with the fixed part, or the rest
        // could not be read as a number; the second disk's must be one higher than the first's.
        const std::string& name = dynamic_cast<const Disk*>(obj)->beamBox->name;
        EXPECT_EQ(name.rfind("shinpuu_main", 0), 0u) << name;
        return std::stoi(name.substr(std::string("shinpuu_main").size()));
    };
    EXPECT_EQ(number(second.get()), number(first.get()) + 1);

    ASSERT_TRUE(dynamic_cast<LaserEnemyGun*>(disk->laserGun));
    EXPECT_EQ(disk->laserGun->getPool().size(), 10u);
    EXPECT_EQ(disk->laserGun->getEmitter()->formation_, Emitter::verticalLine);
    EXPECT_EQ(disk->laserGun->getEmitter()->formationCount_, 3);
    EXPECT_TRUE(disk->laserGun->getEmitter()->manual_);
    EXPECT_FALSE(disk->missileLauncher);

    // The copy is asked for through the base type and must still come out as a Disk, in the same
    // place.
    osg::ref_ptr<Obj> copy = disk->clone();
    ASSERT_TRUE(dynamic_cast<Disk*>(copy.get()));
    EXPECT_EQ(copy->getMatrix(), disk->getMatrix());
}

TEST_F(DiskInPlay, ARecordReadsBackTheSame)
{
    testing::internal::CaptureStderr();
    osg::ref_ptr<Disk> written = new Disk(fixture.level.get(), osg::Matrixd::translate(4, -3, -900));
    written->setComing(2);
    written->setLeaving(5);
    written->distance = 140;
    std::ostringstream out;
    written->writeRecord(out);
    std::istringstream in(out.str());
    // The type's name stands first in the record. It is taken off here because the level needs it
    // to choose what to build; the rest of the stream goes to that object.
    const std::string type = record::readName(in);
    EXPECT_EQ(type, "Disk");
    fixture.level->readObject(type, in);
    testing::internal::GetCapturedStderr();
    // Bytes left over would be taken for the start of the next object in a level, so the reader
    // has to use up exactly what was written.
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof()) << "the record was not read to its end";
    auto* read = dynamic_cast<Disk*>(fixture.level->getObjects().back());
    ASSERT_TRUE(read);
    std::ostringstream again;
    read->writeRecord(again);
    // Comparing the rewritten bytes covers the whole record, including fields not checked by name
    // below.
    EXPECT_EQ(again.str(), out.str());
    EXPECT_EQ(read->distance, 140);
    EXPECT_EQ(osg::Vec3f(read->getMatrix().getTrans()), osg::Vec3f(4, -3, -900));
}

TEST_F(DiskInPlay, TheWobbleTimerIsAFifteenBitDraw)
{
    Disk* disk = place({0, 0, -1000});
    for (const unsigned seed : {1u, 7u, 12345u}) {
        // Seeding twice with the same number lets the test see the draw first and then have the
        // reset make the same one. That works as long as the timer takes the first draw of the
        // reset.
        seedRandom(seed);
        const int draw = random15();
        seedRandom(seed);
        disk->reset();
        // The draw runs from 0 to 32767 and is stretched over 0 to 0.8 seconds; 16384 would give
        // about 0.4.
        EXPECT_FLOAT_EQ(disk->wobbleTimer, draw * 0.8f / 32767) << seed;
        EXPECT_GE(disk->wobbleTimer, 0.0f);
        EXPECT_LE(disk->wobbleTimer, 0.8f);
    }
}

TEST_F(DiskInPlay, TheWaitingBeamsBoxDamagesTheShipThroughACollisionPass)
{
    const osg::Vec3f ship = boxOrigin(world->hero->bodyBox);
    // The disk is placed right on the ship's body box and never updated. Its box must already be
    // on after placing, and the beam does harm while the disk still waits.
    Disk* disk = place(ship);
    EXPECT_TRUE(disk->beamBox->isInWorld());
    world->collision->update(0.01f);
    // One pass takes the disk's damage of 20 off the shield.
    EXPECT_EQ(world->hero->shield, 80);
    EXPECT_EQ(disk->getState(), kEnemyWaiting);
}

TEST_F(DiskInPlay, ItsResetPlacesTheBoxBeforeSwitchingItOn)
{
    ShipSideBox lockOn(world->collision, "lock", Enemy::kLockOnGroup, 0);
    // This box stands at the origin as bait. A disk box switched on before it was moved would be
    // registered there too, and the pass below would mark the disk as aimed at.
    lockOn.enableBoxes();
    ASSERT_EQ(boxOrigin(lockOn.box), osg::Vec3f());
    // Read before the disk is placed, so harm done during the placing would show as well.
    const int shield = world->hero->shield;
    Disk* disk = place({30, 0, -300});
    ASSERT_TRUE(disk->beamBox->isInWorld());
    expectNear(boxOrigin(disk->beamBox), {30, 0, -300});
    world->collision->update(0.01f);
    EXPECT_FALSE(disk->aimedAt);
    EXPECT_EQ(world->hero->shield, shield);
}

}  // namespace
