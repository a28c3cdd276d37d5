/*
 * Plays the fight against the Doppel boss in fixed frames and checks its parts, the length of each
 * stage and how the fight ends. Fight owns the world and one boss; its helpers run frames until a
 * condition holds, shoot at boxes and count those in the collision world. The fight runs from
 * arrival to idling, then moving or rolling, until the open core is destroyed; a reset and the
 * cannon follow, and the beam shot down opens the next core. The fifth core's death ends it. Cases
 * that depend on a draw seed the shared random source just before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <osg/Math>
#include <osgDB/Registry>

#include "app/random.h"
#include "enemies/behaviours/anim_coming.h"
#include "enemies/bosses/beam.h"
#include "enemies/bosses/canon_attack.h"
#include "enemies/bosses/doppel.h"
#include "enemies/bosses/doppel_core.h"
#include "enemies/bosses/doppel_roll_attack.h"
#include "enemies/bosses/idle_attack.h"
#include "enemies/bosses/move_attack.h"
#include "enemies/bosses/reset_attack.h"
#include "enemies/enemy_fixture.h"
#include "hero/weapons/doppel_laser.h"
#include "hero/weapons/emitter.h"
#include "hero/weapons/mini_missile_launcher.h"
#include "world/allocation_count.h"
#include "world/collision/collision.h"
#include "world/collision/world_matrix.h"
#include "world/effects/fade.h"
#include "world/effects/flash_pool.h"
#include "world/score.h"
#include "world/stars/collectible_pool.h"
#include "world/world.h"

namespace {

// A stage can only end on a frame, so measured times are compared within two frames of this
// length.
constexpr float kFrame = 0.01f;
// The boss's place and the player's: the boss appears at once, 100 units ahead.
const osg::Vec3f kBossPlace(0.0f, 0.0f, -1000.0f);
constexpr float kPlayerZ = -900.0f;

osg::Vec3f worldPosition(const osg::Node* node)
{
    osg::Matrix matrix;
    EXPECT_TRUE(visibleWorldMatrix(node, matrix));
    return osg::Vec3f(matrix.getTrans());
}

void expectNear(const osg::Vec3f& actual, const osg::Vec3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

void expectNear(const osg::Vec4& actual, const osg::Vec4& expected, float tolerance = 1e-6f)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// The same rotation, either sign.
void expectSameRotation(const osg::Quat& actual, const osg::Quat& expected, double tolerance = 1e-6)
{
    // For unit quaternions this is the cosine of half the angle between the two, and q and -q are
    // one rotation, hence the absolute value. A tolerance of 1e-6 allows about 0.16 degrees, one
    // of 1e-3 about 5.
    const double dot = actual.asVec4() * expected.asVec4();
    EXPECT_NEAR(std::abs(dot), 1.0, tolerance);
}

// Turned by yaw about y after pitch about x.
osg::Quat sweepAim(float yawDegrees, float pitchDegrees)
{
    return osg::Quat(osg::DegreesToRadians(yawDegrees), osg::Vec3d(0, 1, 0)) *
           osg::Quat(osg::DegreesToRadians(pitchDegrees), osg::Vec3d(1, 0, 0));
}

osg::Vec4 grey(float value)
{
    return osg::Vec4(value, value, value, 1.0f);
}

// The ray is stretched by the z scale of its node, so its length is a factor on the model and not
// a number of units. The x scale carries the pulse.
float rayLength(const Beam* beam)
{
    return static_cast<float>(beam->rayNode->getScale().z());
}

float rayWidth(const Beam* beam)
{
    return static_cast<float>(beam->rayNode->getScale().x());
}

// A flash counts in whatever phase it is except idle.
int activeFlashes(World* world)
{
    int active = 0;
    for (const auto& flash : world->flashes->getFlashes())
        active += flash->getPhase() != Flash::kIdle ? 1 : 0;
    return active;
}

// Boss and beam speed up by different amounts. At difficulty 2 the boss's idle of 2 s shrinks to
// 1.2 s, but the beam's growth of 1 s only to 0.67 s, so each expected time must be divided by the
// factor of the part that runs it.
struct Difficulty {
    float difficulty, boss, beam;
};

// The speed factors of the boss and of its beam.
const Difficulty kDifficulties[] = {{1.0f, 1.0f, 1.0f}, {2.0f, 1.6666666f, 1.5f}};

// A boss 100 units ahead of the player, which appears at once, in a world with a ship and a
// collision world; shots reach it through real collision passes.
class Fight {
public:
    explicit Fight(WorldFixture::Data data, float difficulty = 1.0f) : fixture(data)
    {
        fixture.setDifficulty(difficulty);
        if (data == WorldFixture::Data::none) {
            // An archive opened by an earlier test would still answer.
            osgDB::Registry::instance()->clearArchiveCache();
            // The object cache has to go as well, or a model loaded by an earlier test would be
            // handed out although this world has no data.
            osgDB::Registry::instance()->clearObjectCache();
        }
        fixture.movePlayerTo(kPlayerZ);
        // Keeps what the construction prints out of the test log. Google Test allows one capture
        // of stdout at a time, so a Fight must not be made while a test is capturing.
        testing::internal::CaptureStdout();
        boss = fixture.place<Doppel>(kBossPlace);
        testing::internal::GetCapturedStdout();
    }

    // Frames of dt until done answers true; the time it took, and a failure past limit seconds.
    float runUntil(const std::function<bool()>& done, float limit, float dt = kFrame)
    {
        // The condition is checked before the first frame, so one that already holds returns 0 and
        // leaves the boss untouched. Otherwise the result is the sum of the frames run. Passing
        // the limit records a failure but does not stop the test; the caller goes on with the boss
        // as it is.
        float time = 0.0f;
        while (!done()) {
            if (time > limit) {
                ADD_FAILURE() << "not reached within " << limit << " s";
                return time;
            }
            boss->update(dt);
            time += dt;
        }
        return time;
    }
    void run(float seconds, float dt = kFrame)
    {
        // Only the boss is updated: the collision world, flashes and fade stand still unless a
        // case moves them. The time is summed in floats, so rounding can add a frame.
        for (float time = 0.0f; time < seconds; time += dt)
            boss->update(dt);
    }
    bool attacking(const AttackBehavior* attack) const
    {
        // The state must be checked too, because the idle attack is already the current one before
        // the boss has arrived.
        return boss->getState() == kEnemyAttacking && boss->getAttackBehavior() == attack;
    }
    bool moving() const { return attacking(boss->moveAttack.get()); }
    bool rolling() const { return attacking(boss->rollAttack.get()); }
    // The damage box is in the collision world just while the beam can be shot, from the end of
    // the tilt until its hit points run out.
    bool cannonFiring() const { return boss->beam->damageBox->isInWorld(); }

    float arrive() { return runUntil([this] { return boss->getState() == kEnemyAttacking; }, 10.0f); }
    DoppelCore* core(unsigned int index) const { return boss->cores[index].get(); }

    // A ship's laser shot of that damage over the box, for one collision pass.
    void shoot(const CollisionBox* target, int damage)
    {
        // The shot takes the target's transform, so it overlaps the target exactly, whether or not
        // that box is in the world. A box that is out of it is simply not met, which is how the
        // tests show that a closed core can't be hit.
        ShipSideBox shot(world->collision, "laser", 0x004, damage);
        shot.box->setWorldTransform(target->getWorldTransform());
        // In the world for a single pass, so the damage counts once. Left on, the box could hit
        // again in the next update.
        shot.enableBoxes();
        world->collision->update(kFrame);
        shot.disableBoxes();
    }
    // The open core shot down, then the frame in which the boss sees it.
    void destroyOpenCore()
    {
        shoot(core(boss->coreIndex)->coreBox, DoppelCore::kHitPoints);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(core(boss->coreIndex)->getState(), kEnemyExploded);
        boss->update(kFrame);
    }
    // From the open core's death to the next core's opening: reset, cannon shot down.
    void winCannon(float dt = kFrame)
    {
        runUntil([this] { return cannonFiring(); }, 10.0f, dt);
        // The beam can already be shot while the ray is growing, so the cannon is beaten at the
        // first chance. The conversion is needed because kMaxHitPoints is a float and damage is an
        // int.
        shoot(boss->beam->damageBox, static_cast<int>(Beam::kMaxHitPoints));
        // After a cannon the boss goes straight on to moving or rolling, without idling first, and
        // the next core is open by then.
        runUntil([this] { return moving() || rolling(); }, 10.0f, dt);
    }
    // Counts the boxes of the boss itself, the beam and the cores. The boss has none, so the usual
    // results are 0 while all is closed, 1 for an open core and 2 for the cannon with its ray.
    int bossBoxesInWorld() const
    {
        int count = 0;
        const auto countIn = [&](const Collidable* part) {
            for (const CollisionBox* box : part->getBoxes())
                count += world->collision->contains(box) ? 1 : 0;
        };
        countIn(boss);
        countIn(boss->beam);
        for (const auto& part : boss->cores)
            countIn(part.get());
        return count;
    }
    std::vector<Collectible*> prizes() const
    {
        // Stars come from a pool that keeps its unused ones, so the prizes are those not marked
        // free, in the order of the pool.
        std::vector<Collectible*> stars;
        for (const auto& star : world->collectibles->collectibles_)
            if (star->state_ != Collectible::kFree)
                stars.push_back(star.get());
        return stars;
    }

    EnemyFixture fixture;
    // Taken from the fixture, so it must stay declared after it: members are initialised in the
    // order of declaration.
    World* world = fixture.world.world;
    Doppel* boss = nullptr;
};

class DoppelTest : public testing::Test {
protected:
    // This fixture uses the run folder, so the boss has its models and materials. The cases that
    // need neither build a Fight without data.
    Fight fight{WorldFixture::Data::runFolder};
    Doppel* boss = fight.boss;
    World* world = fight.world;
};

TEST_F(DoppelTest, TheFactoryBuildsTheBossWithItsCoresBeamAndGuns)
{
    testing::internal::CaptureStdout();
    osg::ref_ptr<Obj> made = fight.fixture.level->createObject("Doppel");
    testing::internal::GetCapturedStdout();
    auto* doppel = dynamic_cast<Doppel*>(made.get());
    ASSERT_TRUE(doppel);
    doppel->reset();
    EXPECT_FLOAT_EQ(doppel->wobblePeriod, 1.6f);
    EXPECT_EQ(doppel->getBodyNode(), doppel->bodyNode.get());
    // No model and no box of its own.
    EXPECT_TRUE(doppel->getBoxes().empty());
    EXPECT_FALSE(doppel->getMaterial());
    auto* coming = dynamic_cast<AnimComing*>(doppel->getComingBehavior());
    ASSERT_TRUE(coming);
    EXPECT_EQ(coming->actionName, "gotop");
    EXPECT_FALSE(doppel->getLeavingBehavior());
    EXPECT_EQ(doppel->getAttackBehavior(), doppel->idleAttack.get());
    EXPECT_FLOAT_EQ(doppel->idleAttack->duration, 2.0f);

    // placement, position, heading, action, pitch, bank, body: each the only child of the one before.
    const osg::Node* chain[] = {doppel,
                                doppel->placementNode.get(),
                                doppel->positionNode.get(),
                                doppel->headingNode.get(),
                                doppel->actionNode.get(),
                                doppel->pitchNode.get(),
                                doppel->bankNode.get(),
                                doppel->bodyNode.get()};
    // Each node must have one parent and, down to the bank node, one child. A second parent would
    // give the part two places in the world, and a second child would move with a stage meant for
    // the body alone.
    for (int i = 1; i < 8; ++i) {
        ASSERT_EQ(chain[i]->getNumParents(), 1u);
        EXPECT_EQ(chain[i]->getParent(0), chain[i - 1]);
        if (i < 7) {
            EXPECT_EQ(chain[i]->asGroup()->getNumChildren(), 1u);
        }
    }
    // The beam and the five cores under the body.
    ASSERT_EQ(doppel->bodyNode->getNumChildren(), 6u);
    ASSERT_EQ(doppel->cores.size(), 5u);
    EXPECT_TRUE(doppel->bodyNode->containsNode(doppel->beam));
    for (const auto& core : doppel->cores)
        EXPECT_TRUE(doppel->bodyNode->containsNode(core.get()));

    // The directions are the sine and cosine of 5 degrees: the two guns, 19 units to either side,
    // each point 5 degrees outward.
    struct Gun {
        ProjectileSystem* gun;
        osg::Vec3f offset, direction;
    };
    for (const Gun& g : {Gun{doppel->laserGun, {19, -0.6f, -35}, {0.0871557f, 0, 0.9961947f}},
                         Gun{doppel->laserGun2, {-19, -0.6f, -35}, {-0.0871557f, 0, 0.9961947f}}}) {
        ASSERT_TRUE(dynamic_cast<DoppelLaser*>(g.gun));
        const Emitter* emitter = g.gun->getEmitter();
        EXPECT_EQ(g.gun->getPool().size(), 50u);
        EXPECT_FALSE(emitter->manual_);
        // Both guns and the launcher are built switched off; the attacks switch them on and off.
        EXPECT_FALSE(emitter->enabled_);
        EXPECT_EQ(emitter->formation_, Emitter::horizontalLine);
        EXPECT_EQ(emitter->formationCount_, 4);
        EXPECT_EQ(g.gun->power_, 5);
        EXPECT_FLOAT_EQ(emitter->counter_.rate_, 5.0f);
        expectNear(emitter->getPlacer()->offset_, g.offset);
        expectNear(emitter->getShooter()->direction_, g.direction, 1e-6f);
        EXPECT_FLOAT_EQ(emitter->getShooter()->speed_, 200.0f);
    }
    ASSERT_TRUE(dynamic_cast<MiniMissileLauncher*>(doppel->missileLauncher));
    EXPECT_EQ(doppel->missileLauncher->power_, 25);
    EXPECT_FALSE(doppel->missileLauncher->getEmitter()->manual_);
    EXPECT_FALSE(doppel->missileLauncher->getEmitter()->enabled_);

    // The clone must be a Doppel again and not a plain Obj, with the same placement.
    osg::ref_ptr<Obj> copy = doppel->clone();
    ASSERT_TRUE(dynamic_cast<Doppel*>(copy.get()));
    EXPECT_EQ(copy->getMatrix(), doppel->getMatrix());
}

TEST_F(DoppelTest, TheBossItsCoresAndItsBeamCarryTheirValues)
{
    struct Part {
        Enemy* part;
        const char* type;
        int hitPoints, score, damage;
    };
    // The beam is worth no points, so shooting it down adds hits but never score.
    std::vector<Part> parts = {{boss, "Doppel", 5000, 5000, 20}, {boss->beam, "DoppelBeam", 1250, 0, 30}};
    for (const auto& core : boss->cores)
        parts.push_back({core.get(), "DoppelCore", 250, 5, 20});
    for (const Part& p : parts) {
        SCOPED_TRACE(p.type);
        EXPECT_EQ(p.part->getType(), p.type);
        // The name must be the same when asked for through the Collidable base, which is how a
        // part looks to code that only knows it as something to collide with.
        EXPECT_EQ(static_cast<const Collidable*>(p.part)->getType(), p.type);
        EXPECT_EQ(p.part->hitPoints, p.hitPoints);
        EXPECT_EQ(p.part->scoreValue, p.score);
        EXPECT_EQ(p.part->damage, p.damage);
    }
    for (Enemy* flying : {static_cast<Enemy*>(boss), static_cast<Enemy*>(fight.core(0))}) {
        EXPECT_FLOAT_EQ(flying->speed, 30.0f);
        EXPECT_FLOAT_EQ(flying->turnSpeed, 0.3926991f);
    }
}

TEST_F(DoppelTest, ItsCoresAndBeamCarryTheirModelsAndBoxes)
{
    // Two mirrored pairs, then the fifth core in the middle of the boss.
    const osg::Vec3f places[] = {{-19.102f, 5.794f, -1.321f},
                                 {19.102f, 5.794f, -1.321f},
                                 {-13.681f, -5.467f, -2.077f},
                                 {13.681f, -5.467f, -2.077f},
                                 {0, 0, 0}};
    for (unsigned int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        DoppelCore* core = fight.core(i);
        EXPECT_EQ(core->getBodyNode(), core->positionNode.get());
        expectNear(osg::Vec3f(core->positionNode->getPosition()), places[i]);
        ASSERT_EQ(core->getBoxes().size(), 1u);
        const CollisionBox* box = core->coreBox;
        EXPECT_EQ(core->getBoxes().front(), box);
        EXPECT_EQ(box->group, 0x008);
        EXPECT_EQ(box->mask, 0x046);
        EXPECT_TRUE(box->response);
        expectNear(halfExtents(box), {5, 5, 5});
        // The model loaded: its solid and outline halves hang under the position node.
        EXPECT_EQ(core->positionNode->getNumChildren(), 2u);
    }
    // Another index has no model and no place.
    testing::internal::CaptureStdout();
    // Five is one past the last core. The constructor must take it without reading beyond its
    // tables, leaving the core at the origin with no model file.
    osg::ref_ptr<DoppelCore> extra = new DoppelCore(fight.fixture.level.get(), 5);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(osg::Vec3f(extra->positionNode->getPosition()), osg::Vec3f());
    EXPECT_TRUE(extra->getModelFile().empty());

    Beam* beam = boss->beam;
    EXPECT_EQ(beam->getBodyNode(), beam);
    EXPECT_FLOAT_EQ(beam->maxHitPoints, 1250.0f);
    EXPECT_FLOAT_EQ(beam->getSpeedFactor(), 1.0f);
    ASSERT_EQ(beam->getBoxes().size(), 2u);
    EXPECT_EQ(beam->damageBox->group, 0x008);
    EXPECT_EQ(beam->damageBox->mask, 0x046);
    EXPECT_TRUE(beam->damageBox->response);
    expectNear(halfExtents(beam->damageBox), {30, 10, 10});
    EXPECT_EQ(beam->rayBox->group, 0x008);
    // The other masks, 0x046, include the 0x004 of the laser shots used here; 0x002 does not.
    // Shots therefore pass through the ray, and the beam is hurt only at its damage box.
    EXPECT_EQ(beam->rayBox->mask, 0x002);
    EXPECT_FALSE(beam->rayBox->response);
    expectNear(halfExtents(beam->rayBox), {3, 3, 30});
    ASSERT_EQ(beam->rayMount->getNumParents(), 1u);
    EXPECT_EQ(beam->rayMount->getParent(0), beam);
    EXPECT_EQ(beam->rayNode->getParent(0), beam->rayMount.get());
    expectNear(osg::Vec3f(beam->rayMount->getPosition()), {0, -19, -23});
    // The mount leans back by just the pi/8 that the boss tilts forward before it fires, so the
    // two cancel and the ray starts out level.
    expectSameRotation(beam->rayMount->getAttitude(), osg::Quat(-osg::PI / 8, osg::Vec3d(1, 0, 0)));
    // Hidden until the cannon fires.
    EXPECT_EQ(beam->rayNode->getNodeMask(), 0u);
    EXPECT_FALSE(beam->getCullingActive());
    // The glass body's material is the one that flashes and fades.
    ASSERT_TRUE(beam->getMaterial());
    const osg::StateSet* ray = beam->rayNode->getStateSet();
    ASSERT_TRUE(ray);
    // The ray is blended, so it is drawn after the solid parts and sorted by depth; otherwise
    // whatever lies behind it could be missing where it shines through.
    EXPECT_EQ(ray->getRenderingHint(), osg::StateSet::TRANSPARENT_BIN);
    EXPECT_EQ(ray->getBinName(), "DepthSortedBin");
    EXPECT_TRUE(ray->getMode(GL_BLEND) & osg::StateAttribute::ON);
    EXPECT_FALSE(ray->getMode(GL_LIGHTING) & osg::StateAttribute::ON);
    const osg::StateSet* own = beam->getStateSet();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->getRenderingHint(), osg::StateSet::TRANSPARENT_BIN);
    EXPECT_EQ(own->getBinNumber(), 1);
    EXPECT_EQ(own->getBinName(), "DepthSortedBin");
}

TEST_F(DoppelTest, ItsRecordIsTheEnemysAndReadsBackTheSame)
{
    testing::internal::CaptureStdout();
    osg::ref_ptr<Doppel> written = new Doppel(fight.fixture.level.get(), osg::Matrixd::translate(0, 5, -2000));
    written->setComing(9);
    written->distance = 150;
    Obj* read = fight.fixture.readBack(written.get());
    testing::internal::GetCapturedStdout();
    auto* doppel = dynamic_cast<Doppel*>(read);
    ASSERT_TRUE(doppel);
    std::ostringstream first, again;
    written->writeRecord(first);
    doppel->writeRecord(again);
    // Comparing the two records as text covers all that a record holds, including fields that the
    // checks below don't name.
    EXPECT_EQ(again.str(), first.str());
    EXPECT_EQ(doppel->distance, 150);
    EXPECT_EQ(doppel->coming, 9);
    EXPECT_EQ(osg::Vec3f(doppel->getMatrix().getTrans()), osg::Vec3f(0, 5, -2000));
    YAML::Emitter yaml;
    doppel->writeYaml(yaml);
    // The YAML is parsed again, so its layout is free to change as long as the keys and values
    // stay.
    const YAML::Node node = YAML::Load(yaml.c_str());
    EXPECT_EQ(node["type"].as<std::string>(), "Doppel");
    EXPECT_EQ(node["distance"].as<int>(), 150);
}

TEST_F(DoppelTest, ItWaitsHiddenUntilFiveSixthsOfASecondBeforeItsPoint)
{
    // The point 100 units in front of the boss is at -900; at 100 units a second.
    fight.fixture.movePlayerTo(-816.0f);
    // The player stood at the boss's point when the boss was placed, so the reset has to follow
    // the move for the wait to start from the new distance.
    boss->reset();
    fight.run(0.5f);
    EXPECT_EQ(boss->getState(), kEnemyWaiting);
    EXPECT_EQ(boss->getNodeMask(), 0u);
    EXPECT_EQ(fight.bossBoxesInWorld(), 0);
    // Five sixths of a second at 100 units a second are 83.3 units. At -816 the player is 84 short
    // of the point and the boss stays hidden; at -817 it is 83 short and the boss comes.
    fight.fixture.movePlayerTo(-817.0f);
    boss->update(kFrame);
    EXPECT_EQ(boss->getState(), kEnemyComing);
    EXPECT_NE(boss->getNodeMask(), 0u);
}

TEST_F(DoppelTest, OnlyTheOpenCoreHasABoxAndItDiesAtTwoHundredFiftyDamage)
{
    EXPECT_EQ(fight.bossBoxesInWorld(), 0);
    EXPECT_EQ(boss->coreIndex, 0u);
    fight.arrive();
    EXPECT_EQ(fight.bossBoxesInWorld(), 1);
    DoppelCore* open = fight.core(0);
    ASSERT_TRUE(world->collision->contains(open->coreBox));
    // Placed before the frame's wobble.
    expectNear(boxOrigin(open->coreBox), worldPosition(open->positionNode.get()), 0.05f);
    EXPECT_TRUE(open->isTargetable());

    // A shot at a closed core, or at the boss's middle, meets no box.
    fight.shoot(fight.core(1)->coreBox, 250);
    // Core 4 sits at the boss's middle, so this also stands for a shot at the boss itself.
    fight.shoot(fight.core(4)->coreBox, 250);
    EXPECT_EQ(fight.core(1)->hitPoints, 250);
    EXPECT_EQ(fight.core(4)->hitPoints, 250);
    EXPECT_EQ(world->score->hits, 0);

    fight.shoot(open->coreBox, 249);
    EXPECT_EQ(open->hitPoints, 1);
    // Being open is not a state of its own: the core stays waiting until it explodes, and openness
    // shows in its box, its colours and isTargetable.
    EXPECT_EQ(open->getState(), kEnemyWaiting);
    fight.shoot(open->coreBox, 1);
    EXPECT_EQ(open->getState(), kEnemyExploded);
    EXPECT_EQ(world->score->points, 5);
    EXPECT_EQ(world->score->kills, 1);
    // Both shots count as hits, but only the last brings the kill and the 5 points.
    EXPECT_EQ(world->score->hits, 2);
    EXPECT_EQ(open->getNodeMask(), 0u);
    EXPECT_EQ(fight.bossBoxesInWorld(), 0);
    boss->update(kFrame);
    EXPECT_TRUE(fight.attacking(boss->resetAttack.get()));
    // The index moves on in the frame that sees the core destroyed, well before the next core
    // opens. Until the cannon is beaten it names a core that is still closed.
    EXPECT_EQ(boss->coreIndex, 1u);
    // Core 1 stays closed until the cannon has been shot down.
    EXPECT_EQ(fight.bossBoxesInWorld(), 0);
}

TEST_F(DoppelTest, TheOpenCoreDestroyedDuringTheArrivalAbandonsIt)
{
    // Half a second in, the boss is still arriving, but its first core is already open and can be
    // shot.
    fight.run(0.5f);
    ASSERT_EQ(boss->getState(), kEnemyComing);
    fight.destroyOpenCore();
    EXPECT_TRUE(fight.attacking(boss->resetAttack.get()));
    EXPECT_EQ(boss->coreIndex, 1u);
}

TEST_F(DoppelTest, AnOpeningCoreDriftsToGreenWithinAQuarterSecond)
{
    DoppelCore* core = fight.core(0);
    const osg::Material* armoured = core->armouredMaterial.get();
    const osg::Material* vulnerable = core->vulnerableMaterial.get();
    struct Colours {
        const osg::Material* material;
        osg::Vec4 ambient, diffuse, specular, emission;
        float shininess;
    };
    for (const Colours& c : {Colours{armoured, grey(0.00412f), grey(0.04666f), grey(0.30392f), grey(0.0028f), 4.75f},
                             Colours{vulnerable, {0, 1, 0, 1}, {0, 1, 0, 1}, grey(0.85294f), {0.00176f, 0.018f, 0, 1},
                                     16.75f}}) {
        for (const auto face : {osg::Material::FRONT, osg::Material::BACK}) {
            expectNear(c.material->getAmbient(face), c.ambient);
            expectNear(c.material->getDiffuse(face), c.diffuse);
            expectNear(c.material->getSpecular(face), c.specular);
            expectNear(c.material->getEmission(face), c.emission);
            EXPECT_FLOAT_EQ(c.material->getShininess(face), c.shininess);
        }
    }
    // Shown: the core's own copy of the armoured colours, on its solid half.
    ASSERT_TRUE(core->getMaterial());
    // The shown colours must be a copy: the drift writes to them, and writing to the armoured
    // material itself would lose the colours a reset returns to.
    EXPECT_NE(core->getMaterial().get(), armoured);
    EXPECT_EQ(core->getSolidStateSet()->getAttribute(osg::StateAttribute::MATERIAL), core->getMaterial().get());
    expectNear(core->getMaterial()->getDiffuse(osg::Material::FRONT), grey(0.04666f));

    // The arrival opens it; the colours step 4 a second toward green.
    boss->update(kFrame);
    ASSERT_EQ(boss->getState(), kEnemyComing);
    // 0.2 s at 4 a second add at least 0.8 to the starting 0.047, which is not yet the full 1. The
    // 0.05 s that follow complete it, and the colours then stay on their targets.
    fight.run(0.2f);
    const float green = core->getMaterial()->getDiffuse(osg::Material::FRONT).g();
    EXPECT_GT(green, 0.8f);
    EXPECT_LT(green, 1.0f);
    fight.run(0.05f);
    expectNear(core->getMaterial()->getDiffuse(osg::Material::BACK), {0, 1, 0, 1});
    expectNear(core->getMaterial()->getEmission(osg::Material::FRONT), {0.00176f, 0.018f, 0, 1});
    // The closed ones stay dark.
    for (unsigned int i = 1; i < 5; ++i)
        expectNear(fight.core(i)->getMaterial()->getDiffuse(osg::Material::FRONT), grey(0.04666f));

    // A reset closes it again, at once.
    boss->reset();
    // No frame runs between the reset and this check, so the dark colours are set directly and not
    // drifted to.
    expectNear(core->getMaterial()->getDiffuse(osg::Material::FRONT), grey(0.04666f));
}

TEST(DoppelCycle, IdleThenMoveOrRollByAFifteenBitDrawAtTheSpeedFactor)
{
    for (const Difficulty& d : kDifficulties) {
        SCOPED_TRACE(d.difficulty);
        Fight fight(WorldFixture::Data::none, d.difficulty);
        Doppel* boss = fight.boss;
        ASSERT_FLOAT_EQ(boss->getSpeedFactor(), d.boss);
        ASSERT_FLOAT_EQ(boss->beam->getSpeedFactor(), d.beam);
        bool seenMove = false, seenRoll = false;
        // Different seeds are tried until both a move and a roll have been seen; sixteen are the
        // limit, and the checks after the loop fail if either is still missing.
        for (unsigned seed = 1; seed <= 16 && !(seenMove && seenRoll); ++seed) {
            SCOPED_TRACE(seed);
            boss->reset();
            fight.arrive();
            ASSERT_TRUE(fight.attacking(boss->idleAttack.get()));
            // Firing while it idles.
            EXPECT_TRUE(boss->laserGun->getEmitter()->enabled_);
            EXPECT_TRUE(boss->laserGun2->getEmitter()->enabled_);
            EXPECT_TRUE(boss->missileLauncher->getEmitter()->enabled_);
            // Seeded just before the idle's last frame, the draw decides.
            float idle = fight.runUntil([&] { return boss->idleAttack->time > 2.0f - 1.5f * d.boss * kFrame; }, 5.0f);
            // Seeding twice shows the test the number the boss is about to draw. This works only
            // while the boss's choice is the first draw after the second seeding, which is why it
            // happens as late in the idle as possible.
            seedRandom(seed);
            // The draw goes from 0 to 32767, so the halves are even: 16384 and above move, 16383
            // and below roll.
            const bool move = random15() > 16383;
            seedRandom(seed);
            idle += fight.runUntil([&] { return !fight.attacking(boss->idleAttack.get()); }, 1.0f);
            EXPECT_NEAR(idle, 2.0f / d.boss, 2 * kFrame);
            EXPECT_TRUE(move ? fight.moving() : fight.rolling());
            (move ? seenMove : seenRoll) = true;
        }
        EXPECT_TRUE(seenMove);
        EXPECT_TRUE(seenRoll);
    }
}

TEST(DoppelCycle, TheIdleIsNotDoneAtExactlyItsDuration)
{
    IdleAttack idle;
    // The comparison is strict: an idle standing at exactly 2 s takes one more frame.
    idle.time = 2.0f;
    EXPECT_FALSE(idle.isDone());
    idle.time = 2.0001f;
    EXPECT_TRUE(idle.isDone());
}

TEST(DoppelCycle, ARollIsTwoTurnsInSixteenSecondsThenTheMovePatternRepeats)
{
    for (const Difficulty& d : kDifficulties) {
        SCOPED_TRACE(d.difficulty);
        Fight fight(WorldFixture::Data::none, d.difficulty);
        Doppel* boss = fight.boss;
        fight.arrive();
        // A roll: a draw of at most 16383.
        unsigned seed = 1;
        // Reseeds before each look, so the loop ends at the first seed whose opening draw gives a
        // roll. The draw itself uses up the number, so the seed is set again before the boss
        // draws.
        while (seedRandom(seed), random15() > 16383)
            ++seed;
        fight.runUntil([&] { return boss->idleAttack->time > 2.0f - 0.05f; }, 3.0f);
        seedRandom(seed);
        fight.runUntil([&] { return !fight.attacking(boss->idleAttack.get()); }, 1.0f);
        ASSERT_TRUE(fight.rolling());

        // Rolling about +z, one turn in 8/f seconds.
        fight.run(2.0f / d.boss);
        expectSameRotation(boss->bankNode->getAttitude(), osg::Quat(osg::PI / 2, osg::Vec3d(0, 0, 1)), 1e-3);
        // The quarter turn already run is counted in, so the sum is the whole roll: two turns, 16
        // s at factor 1 and 9.6 s at difficulty 2.
        const float roll = 2.0f / d.boss +
                           fight.runUntil([&] { return !fight.rolling(); }, 20.0f);
        EXPECT_NEAR(roll, 16.0f / d.boss, 2 * kFrame);
        // Exact, not merely near: the roll must set the bank back to none at its end, or the
        // leftover would tilt the boss through the moves that follow.
        EXPECT_EQ(boss->bankNode->getAttitude(), osg::Quat());
        EXPECT_EQ(boss->rollAttack->turns, 2);
        ASSERT_TRUE(fight.moving());

        // A move pass: twelve slides, back where it began, and then another pass.
        const osg::Vec3d start = boss->positionNode->getPosition();
        // The first slide goes 15 up in 2/f seconds. Stopping a frame early leaves the boss almost
        // there, since the tween slows down toward its end.
        fight.run(2.0f / d.boss - kFrame);
        expectNear(osg::Vec3f(boss->positionNode->getPosition()), osg::Vec3f(start) + osg::Vec3f(0, 15, 0), 1e-2f);
        // The next pass starts in the frame the last slide ends.
        int lastIndex = boss->moveAttack->moveIndex;
        // The slide index rises from 0 to 11 during a pass, so a drop marks the start of the next
        // one. The lambda keeps the last value it saw and relies on runUntil asking it once before
        // each frame.
        const auto startsAgain = [&] {
            const bool again = boss->moveAttack->moveIndex < lastIndex;
            lastIndex = boss->moveAttack->moveIndex;
            return again;
        };
        const float pass = 2.0f / d.boss - kFrame + fight.runUntil(startsAgain, 40.0f);
        // Five slides of 2 s and seven of 3 s make 31 s. Each slide ends on a frame and can run
        // over by up to one, so the tolerance is a frame per slide.
        EXPECT_NEAR(pass, 31.0f / d.boss, MoveAttack::kMoves * kFrame);
        // The end of the pass is compared exactly: an error left over in each pass would add up
        // and let the boss wander off.
        EXPECT_EQ(boss->positionNode->getPosition(), start);
        EXPECT_TRUE(fight.moving());
        EXPECT_EQ(boss->moveAttack->moveIndex, 0);
        EXPECT_EQ(boss->moveAttack->moveTween.to, osg::Vec3f(start) + osg::Vec3f(0, 15, 0));
        EXPECT_TRUE(boss->laserGun->getEmitter()->enabled_);
    }
}

TEST(DoppelCycle, TheMovePatternVisitsItsTwelveCorners)
{
    Fight fight(WorldFixture::Data::none);
    Doppel* boss = fight.boss;
    boss->positionNode->setPosition(osg::Vec3d(0, 0, -100));
    // A separate attack, run without the boss's own update, so the boss neither chooses the next
    // attack nor starts the pattern again.
    MoveAttack move;
    move.start(boss, nullptr);
    const osg::Vec3f corners[] = {{0, 15, -100},   {0, 0, -100},    {0, -15, -100}, {0, 0, -100},
                                  {-30, 15, -100}, {0, 0, -100},    {30, -15, -100}, {0, 0, -100},
                                  {-30, -15, -100}, {0, 0, -100},   {30, 15, -100}, {0, 0, -100}};
    // Each slide runs at factor 1, so these are the plain lengths.
    const float seconds[] = {2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};
    for (int i = 0; i < MoveAttack::kMoves; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(move.moveIndex, i);
        EXPECT_FLOAT_EQ(move.moveTween.duration, seconds[i]);
        EXPECT_EQ(move.moveTween.to, corners[i]);
        EXPECT_EQ(move.moveTween.mode, Interpolator<osg::Vec3f>::kSmooth);
        while (move.moveIndex == i)
            move.update(boss, kFrame);
        // The slide that ends in this frame leaves the boss exactly on the corner; the part of the
        // frame beyond its end is not spent on the next slide.
        EXPECT_EQ(osg::Vec3f(boss->positionNode->getPosition()), corners[i]);
    }
    EXPECT_TRUE(move.isDone());
}

TEST(DoppelCycle, TheCoreIndexNeverReadsPastTheLastCore)
{
    Fight fight(WorldFixture::Data::none);
    Doppel* boss = fight.boss;
    fight.arrive();
    fight.destroyOpenCore();
    // Reaches the firing cannon first, so that the index is changed after the last time it was
    // properly raised and before the next core would be opened.
    fight.runUntil([&] { return fight.cannonFiring(); }, 10.0f);
    // Past the last core: nothing to open after the cannon, nothing to find destroyed.
    boss->coreIndex = static_cast<unsigned int>(boss->cores.size());
    fight.shoot(boss->beam->damageBox, 1250);
    fight.runUntil([&] { return fight.moving() || fight.rolling(); }, 10.0f);
    // Nothing was opened, since no core has this index. The frames that follow must not look for
    // one either, or take a missing core for a destroyed one and move the index on.
    EXPECT_EQ(fight.bossBoxesInWorld(), 0);
    fight.run(1.0f);
    EXPECT_TRUE(fight.moving() || fight.rolling());
    EXPECT_EQ(boss->coreIndex, boss->cores.size());
}

// The open core destroyed mid-move: the boss glides back, fires its cannon until the beam is
// shot down, and opens the next core.
TEST(DoppelCannon, ResetCannonAndTheNextCoreAtTheSpeedFactors)
{
    for (const Difficulty& d : kDifficulties) {
        SCOPED_TRACE(d.difficulty);
        Fight fight(WorldFixture::Data::runFolder, d.difficulty);
        Doppel* boss = fight.boss;
        Beam* beam = boss->beam;
        World* world = fight.world;
        fight.arrive();
        // If the draw after the idle gives a roll, moving comes only after it: 2 s of idling and
        // 16 of rolling are 18, within the limit of 20.
        fight.runUntil([&] { return fight.moving(); }, 20.0f);
        // Halfway through the first slide, so the boss is well above its middle place and the
        // reset has a way to go.
        fight.run(1.0f / d.boss);
        const osg::Vec3d away = boss->positionNode->getPosition();
        ASSERT_GT(away.y(), 1.0);

        // The reset: back to x 0, y 0 at the same depth, level, silent.
        fight.destroyOpenCore();
        ASSERT_TRUE(fight.attacking(boss->resetAttack.get()));
        EXPECT_FALSE(boss->laserGun->getEmitter()->enabled_);
        EXPECT_FALSE(boss->laserGun2->getEmitter()->enabled_);
        EXPECT_FALSE(boss->missileLauncher->getEmitter()->enabled_);
        // Starts at one frame because destroyOpenCore has already run the reset's first.
        const float reset = kFrame + fight.runUntil([&] { return !fight.attacking(boss->resetAttack.get()); }, 5.0f);
        EXPECT_NEAR(reset, 2.0f / d.boss, 2 * kFrame);
        // The reset brings back x and y but keeps the depth the boss had.
        EXPECT_EQ(boss->positionNode->getPosition(), osg::Vec3d(0, 0, away.z()));
        EXPECT_EQ(boss->bankNode->getAttitude(), osg::Quat());
        ASSERT_TRUE(fight.attacking(boss->canonAttack.get()));

        // Tilted forward in 1.5/f, the ray grows to exactly 5 in 1/fb and starts its sweep.
        const float tilt = fight.runUntil([&] { return fight.cannonFiring(); }, 5.0f);
        EXPECT_NEAR(tilt, 1.5f / d.boss, 2 * kFrame);
        expectSameRotation(boss->pitchNode->getAttitude(), osg::Quat(osg::PI / 8, osg::Vec3d(1, 0, 0)));
        EXPECT_EQ(beam->rayNode->getNodeMask(), 1u);
        // The beam is full again each time the cannon starts, whatever was left of it before.
        EXPECT_EQ(beam->hitPoints, 1250);
        EXPECT_EQ(boss->canonAttack->phase, CanonAttack::kGrowing);
        const float growth = fight.runUntil([&] { return boss->canonAttack->phase == CanonAttack::kSweeping; }, 5.0f);
        // The ray runs at the beam's factor and the tilt at the boss's, so at difficulty 2 growth
        // takes 0.67 s but the tilt 0.9 s.
        EXPECT_NEAR(growth, 1.0f / d.beam, 2 * kFrame);
        // An exact comparison: the tween ends on its target, and the cannon must not start its
        // sweep before the ray has that length.
        EXPECT_EQ(rayLength(beam), 5.0f);
        EXPECT_EQ(beam->sweepStep, 0);
        expectSameRotation(beam->sweepTween.to, sweepAim(15.0f, 5.625f));
        EXPECT_FLOAT_EQ(beam->sweepTween.duration, 1.5f / d.beam);
        // The ray's box is as long as the ray.
        boss->update(kFrame);
        // The ray's box joins the world a frame after the sweep begins, scaled like the ray, so it
        // never reaches farther than what is drawn.
        EXPECT_TRUE(world->collision->contains(beam->rayBox));
        EXPECT_NEAR(beam->rayBox->getCollisionShape()->getLocalScaling().z(), 5.0f, 1e-5f);

        // It sweeps on until shot down: the beam takes 1250 damage, hits during the growth count.
        fight.run(3.0f);
        EXPECT_TRUE(fight.attacking(boss->canonAttack.get()));
        // One point short of the end: the cannon must still fire.
        fight.shoot(beam->damageBox, 1249);
        EXPECT_EQ(beam->hitPoints, 1);
        EXPECT_TRUE(fight.cannonFiring());
        const int hits = world->score->hits;
        // 50 damage against the one point left: the hit points stop at 0 instead of going below,
        // and it is one more hit.
        fight.shoot(beam->damageBox, 50);
        EXPECT_EQ(beam->hitPoints, 0);
        EXPECT_EQ(world->score->hits, hits + 1);
        // Still the 5 points of the destroyed core.
        EXPECT_EQ(world->score->points, 5);
        EXPECT_FALSE(world->collision->contains(beam->damageBox));
        EXPECT_FALSE(world->collision->contains(beam->rayBox));
        // Beaten, the beam goes back to waiting and does not explode, because the next core's
        // cannon needs it again.
        EXPECT_EQ(beam->getState(), kEnemyWaiting);
        // No more hits once down.
        fight.shoot(beam->damageBox, 50);
        EXPECT_EQ(world->score->hits, hits + 1);

        // The ray shrinks to exactly 0.1 in 1/fb and hides; the boss tilts back in 1.5/f.
        const float shrink =
            kFrame + fight.runUntil([&] { return boss->canonAttack->phase == CanonAttack::kTurningBack; }, 5.0f);
        EXPECT_NEAR(shrink, 1.0f / d.beam, 2 * kFrame);
        // The ray ends at 0.1 and not at 0, and is hidden by its node mask.
        EXPECT_EQ(rayLength(beam), 0.1f);
        EXPECT_EQ(beam->rayNode->getNodeMask(), 0u);
        const float back = fight.runUntil([&] { return !fight.attacking(boss->canonAttack.get()); }, 5.0f);
        EXPECT_NEAR(back, 1.5f / d.boss, 2 * kFrame);
        EXPECT_EQ(boss->pitchNode->getAttitude(), osg::Quat());
        EXPECT_TRUE(fight.moving() || fight.rolling());
        EXPECT_TRUE(boss->laserGun->getEmitter()->enabled_);

        // Core 1 is open now.
        EXPECT_EQ(boss->coreIndex, 1u);
        EXPECT_TRUE(world->collision->contains(fight.core(1)->coreBox));
        // The open core's box alone, so both boxes of the beam are gone.
        EXPECT_EQ(fight.bossBoxesInWorld(), 1);
        // Longer than the quarter second the colours need to turn green.
        fight.run(0.3f);
        expectNear(fight.core(1)->getMaterial()->getDiffuse(osg::Material::FRONT), {0, 1, 0, 1});
    }
}

// The tweens end exactly on their targets, so frame times that never add up to the growth's
// or the shrink's length still let the cannon see them end.
TEST(DoppelCannon, OddFrameTimesStillEndTheGrowthAndTheShrinkExactly)
{
    // None of these divides the lengths evenly. A growth of 1 s takes 60 frames of 0.0167 s, which
    // is 1.002 s, so its last frame goes past the end.
    for (const float dt : {0.0167f, 0.0333f, 0.007f}) {
        SCOPED_TRACE(dt);
        Fight fight(WorldFixture::Data::none);
        Doppel* boss = fight.boss;
        Beam* beam = boss->beam;
        fight.runUntil([&] { return boss->getState() == kEnemyAttacking; }, 5.0f, dt);
        fight.destroyOpenCore();
        fight.runUntil([&] { return boss->canonAttack->phase == CanonAttack::kSweeping; }, 10.0f, dt);
        EXPECT_EQ(rayLength(beam), 5.0f);
        // Waits for a later leg, so that the ray is shot down in the middle of its sweep.
        fight.runUntil([&] { return beam->sweepStep == 2; }, 10.0f, dt);
        fight.shoot(beam->damageBox, 1250);
        fight.runUntil([&] { return boss->canonAttack->phase == CanonAttack::kTurningBack; }, 10.0f, dt);
        EXPECT_EQ(rayLength(beam), 0.1f);
        fight.runUntil([&] { return fight.moving() || fight.rolling(); }, 10.0f, dt);
        EXPECT_EQ(boss->coreIndex, 1u);
    }
    // The tween itself, with a frame time that overshoots its end.
    Interpolator<float> length;
    // At 0.0167 a frame, two thirds of a second need 40 frames, 0.668 s in all. The last one
    // oversteps by about 0.001 s and must still land exactly on 5.
    length.start(0.1f, 5.0f, 1.0f / 1.5f, Interpolator<float>::kSmooth);
    while (!length.finished)
        length.update(0.0167f);
    EXPECT_EQ(length.current, 5.0f);
    // The same tween started again from its own current value, as the shrink follows the growth.
    length.start(length.current, 0.1f, 1.0f / 1.5f, Interpolator<float>::kSmooth);
    while (!length.finished)
        length.update(0.0167f);
    EXPECT_EQ(length.current, 0.1f);
}

TEST(DoppelCannon, TheSweepRunsItsSixLegsThenStartsOverFromItsFirstAim)
{
    Fight fight(WorldFixture::Data::none, 2.0f);
    Beam* beam = fight.boss->beam;
    const float fb = 1.5f;
    struct Leg {
        float yaw, pitch, seconds;
    };
    // Times are for factor 1. Six aims, then 1 s back to the middle: a round of 13.5 s. The first
    // two aims come again at the end to show that the round repeats.
    const Leg legs[] = {{15, 5.625f, 1.5f}, {-15, 5.625f, 3}, {-15, -7.5f, 1}, {15, 22.5f, 3},
                        {15, -7.5f, 1},     {-15, 22.5f, 3},  {0, 0, 1},       {15, 5.625f, 1.5f},
                        {-15, 5.625f, 3}};
    // Starts the sweep alone, without the boss, its tilt or a grown ray.
    beam->aimCannon();
    for (const Leg& leg : legs) {
        SCOPED_TRACE(testing::Message() << leg.yaw << " " << leg.pitch);
        expectSameRotation(beam->sweepTween.to, sweepAim(leg.yaw, leg.pitch));
        EXPECT_FLOAT_EQ(beam->sweepTween.duration, leg.seconds / fb);
        EXPECT_EQ(beam->sweepTween.mode, Interpolator<osg::Quat>::kSmooth);
        // A copy, because the tween takes its next target in the very update that ends the leg; a
        // change of target is how the loop sees the end.
        const osg::Quat target = beam->sweepTween.to;
        float time = 0.0f;
        while (beam->sweepTween.to == target && time < 5.0f) {
            beam->update(kFrame);
            time += kFrame;
        }
        EXPECT_NEAR(time, leg.seconds / fb, 2 * kFrame);
        // Each leg begins where the last one ended.
        expectSameRotation(beam->rayNode->getAttitude(), target);
    }
    // Stopping the cannon does not stop the sweep.
    beam->stopCannon();
    const osg::Quat before = beam->rayNode->getAttitude();
    // The frame after the stop must still turn the ray, so that it goes on sweeping while it
    // shrinks.
    beam->update(0.1f);
    EXPECT_NE(beam->rayNode->getAttitude(), before);
}

TEST_F(DoppelTest, TheRayPulsesFromItsBuildFiveTimesASecond)
{
    // The boss waits far away; its beam still pulses.
    fight.fixture.movePlayerTo(0.0f);
    testing::internal::CaptureStdout();
    // A new boss, because the pulse counts from the moment the beam is built and the fixture's
    // boss may not have its whole pulse ahead of it.
    boss = fight.fixture.place<Doppel>(kBossPlace);
    testing::internal::GetCapturedStdout();
    Beam* beam = boss->beam;
    // Short frames, since the pulse swings fast: at 0.01 s a frame a turning point could be off by
    // a tenth of the gap between two.
    const float dt = 0.001f;
    float time = 0.0f, lastPeak = -1.0f;
    std::vector<float> peaks;
    float previous = rayWidth(beam);
    EXPECT_EQ(previous, 1.0f);
    while (time < 0.7f) {
        boss->update(dt);
        time += dt;
        const float width = rayWidth(beam);
        EXPECT_GE(width, 1.0f);
        EXPECT_LE(width, 1.2f);
        EXPECT_EQ(rayLength(beam), 1.0f);
        // Collects the moments at which the width touches 1 or 1.2. The gap of 0.01 s keeps a
        // width that touches its limit twice in a row from counting twice.
        if ((width == 1.2f || width == 1.0f) && width != previous && time - lastPeak > 0.01f) {
            peaks.push_back(time);
            lastPeak = time;
        }
        previous = width;
    }
    ASSERT_GE(peaks.size(), 6u);
    EXPECT_EQ(boss->getState(), kEnemyWaiting);
    // The first turning point comes after 0.05 s and the others 0.1 s apart, so a swing there and
    // back takes 0.2 s. In 0.7 s they fall at 0.05, 0.15 and so on up to 0.65.
    EXPECT_NEAR(peaks[0], 0.05f, 2 * dt);
    for (std::size_t i = 1; i < peaks.size(); ++i)
        EXPECT_NEAR(peaks[i] - peaks[i - 1], 0.1f, 2 * dt) << i;
}

TEST_F(DoppelTest, TheWobbleTimerIsAFifteenBitDraw)
{
    for (const unsigned seed : {1u, 7u, 12345u}) {
        seedRandom(seed);
        const int draw = random15();
        // Seeded again, so the reset draws the number just seen. The timer then lies between 0 and
        // 0.8 s, half of the wobble's period of 1.6 s.
        seedRandom(seed);
        boss->reset();
        EXPECT_FLOAT_EQ(boss->wobbleTimer, draw * 0.8f / 32767) << seed;
        EXPECT_FALSE(boss->wobbleUp);
    }
}

// Five cores and five cannons: flashes over the boss, the glass body fades out in 1.25 s, the
// boss explodes, its level learns it once and nine prizes appear ahead of the player.
TEST_F(DoppelTest, TheFifthCoreDestroyedEndsTheFight)
{
    fight.arrive();
    for (unsigned int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(boss->coreIndex, i);
        // Each of the first four cores is followed by a cannon that must be beaten before the next
        // opens. The fifth has none, so it is shot after the loop.
        fight.destroyOpenCore();
        fight.winCannon();
    }
    ASSERT_EQ(boss->coreIndex, 4u);
    EXPECT_EQ(world->score->points, 20);
    fight.shoot(fight.core(4)->coreBox, 250);
    // Stops flashes that are still running, so that those counted from here on belong to the
    // boss's death. This is also why the core is not destroyed through the helper, which would go
    // on to the next frame at once.
    world->flashes->stopAll();
    boss->update(kFrame);
    EXPECT_EQ(boss->getState(), kEnemyDying);
    EXPECT_EQ(boss->hitPoints, 0);
    EXPECT_EQ(boss->beam->getState(), kEnemyDying);
    EXPECT_FALSE(boss->laserGun->getEmitter()->enabled_);
    EXPECT_FALSE(boss->missileLauncher->getEmitter()->enabled_);
    EXPECT_EQ(world->score->points, 25);
    // The first flash of the series at the boss's place, seven more follow.
    ASSERT_EQ(activeFlashes(world), 1);
    for (const auto& flash : world->flashes->getFlashes())
        if (flash->getPhase() != Flash::kIdle)
            expectNear(osg::Vec3f(flash->getPosition()), osg::Vec3f(boss->positionNode->getPosition()));
    int started = 1;

    // Flashed red by a last hit, alpha 1: 1.25 s to fade.
    osg::Material* glass = boss->beam->getMaterial().get();
    const osg::Vec4 base = boss->beam->getMaterial()->getDiffuse(osg::Material::FRONT);
    // Alpha starts at 1, so a fade of 1.25 s takes away 0.8 a second. The red stands for a hit
    // flash that was still showing when the boss began to die.
    glass->setDiffuse(osg::Material::FRONT_AND_BACK, {1, 0, 0, 1});
    glass->setEmission(osg::Material::FRONT_AND_BACK, {1, 0, 0, 1});
    float time = 0.0f;
    while (boss->getState() == kEnemyDying && time < 3.0f) {
        // A flash has started when it was idle before the update and is not afterwards. Flashes
        // already running are not counted again, so the sum is the length of the series.
        std::vector<int> before;
        for (const auto& flash : world->flashes->getFlashes())
            before.push_back(flash->getPhase());
        world->flashes->update(kFrame);
        for (std::size_t i = 0; i < before.size(); ++i)
            started += before[i] == Flash::kIdle && world->flashes->getFlashes()[i]->getPhase() != Flash::kIdle;
        boss->update(kFrame);
        time += kFrame;
    }
    EXPECT_EQ(started, 8);
    EXPECT_NEAR(time, 1.25f, 2 * kFrame);
    EXPECT_EQ(boss->beam->getState(), kEnemyExploded);
    EXPECT_EQ(glass->getDiffuse(osg::Material::BACK).a(), 0.0f);
    EXPECT_EQ(glass->getEmission(osg::Material::FRONT).a(), 0.0f);
    // The red of the hit gives way to the glass's own colour while the alpha fades out.
    EXPECT_EQ(glass->getDiffuse(osg::Material::FRONT).r(), base.r());

    EXPECT_EQ(boss->getState(), kEnemyExploded);
    EXPECT_EQ(boss->getNodeMask(), 0u);
    // Five cores at 5 points and the boss at 5000; the beam adds nothing. The kills are the five
    // cores and the boss.
    EXPECT_EQ(world->score->points, 5025);
    EXPECT_EQ(world->score->kills, 6);
    EXPECT_TRUE(fight.fixture.level->bossDead);
    EXPECT_EQ(fight.bossBoxesInWorld(), 0);

    const osg::Vec3f player = world->getPlayerPosition();
    struct Prize {
        int genre, value;
        osg::Vec3f at;
    };
    // Three columns, 10 units to the left, in the middle and 10 to the right, each with three
    // prizes 400, 450 and 500 units ahead of where the player is now.
    const Prize expected[] = {
        {Collectible::kScore, 10000, {-10, 0, -400}}, {Collectible::kScore, 10000, {-10, 0, -450}},
        {Collectible::kScore, 10000, {-10, 0, -500}}, {Collectible::kShield, 20, {0, 0, -400}},
        {Collectible::kShield, 20, {0, 0, -450}},     {Collectible::kShield, 20, {0, 0, -500}},
        {Collectible::kLaser, 0, {10, 0, -400}},      {Collectible::kLaser, 0, {10, 0, -450}},
        {Collectible::kLaser, 0, {10, 0, -500}},
    };
    std::vector<Collectible*> stars = fight.prizes();
    ASSERT_EQ(stars.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stars[i]->genre_, expected[i].genre);
        EXPECT_EQ(stars[i]->value_, expected[i].value);
        expectNear(osg::Vec3f(stars[i]->getMatrix().getTrans()), player + expected[i].at);
    }

    // Only once: no more points, prizes or restarts of the level's fade.
    fight.run(0.5f);
    world->fade->update(0.75f);
    EXPECT_TRUE(world->fade->isHoldPhase());
    EXPECT_EQ(world->score->points, 5025);
    EXPECT_EQ(fight.prizes().size(), 9u);
}

// Without the data set nothing has a material: the beam's fade must not wait for one. Its
// state stays exploded over a level reset, and the next fight still ends.
TEST(DoppelWithoutData, TheBeamWithoutAMaterialStillLetsTheBossDieEveryGame)
{
    Fight fight(WorldFixture::Data::none);
    Doppel* boss = fight.boss;
    ASSERT_FALSE(boss->beam->getMaterial());
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        // Frees the prizes of the game before; otherwise the second count would include them.
        fight.world->collectibles->resetAll();
        boss->reset();
        // Only the boss is reset here, not its level, so the mark that it died is cleared by hand
        // and has to be set anew by the second death.
        fight.fixture.level->bossDead = false;
        fight.arrive();
        for (unsigned int i = 0; i < 4; ++i) {
            fight.destroyOpenCore();
            fight.winCannon();
        }
        fight.destroyOpenCore();
        EXPECT_EQ(boss->getState(), kEnemyDying);
        fight.runUntil([&] { return boss->getState() == kEnemyExploded; }, 3.0f);
        EXPECT_EQ(boss->beam->getState(), kEnemyExploded);
        EXPECT_TRUE(fight.fixture.level->bossDead);
        EXPECT_EQ(fight.prizes().size(), 9u);
        // The score is not reset between the games: 5025 after the first and 10050 after the
        // second.
        EXPECT_EQ(fight.world->score->points, 5025 * (game + 1));
    }
}

// An arrival to a place behind the player passes the boss: its level ends without its points
// and prizes, or the game would stay in the boss level for good.
TEST_F(DoppelTest, ABossThatGetsAwayEndsItsLevelUnpaid)
{
    boss->setComing(0);
    // A boss appears relative to its place plus its distance. With -100 that is -1100, beyond the
    // boss, and the player is put exactly there.
    boss->distance = -100;
    fight.fixture.movePlayerTo(kBossPlace.z() - 100.0f);
    fight.runUntil([this] { return boss->getState() == kEnemyPassed; }, 10.0f);
    // The level is told that its boss is gone just as after a death, but without points or prizes.
    EXPECT_TRUE(fight.fixture.level->bossDead);
    EXPECT_EQ(world->score->points, 0);
    EXPECT_TRUE(fight.prizes().empty());
    EXPECT_EQ(fight.bossBoxesInWorld(), 0);
}

TEST_F(DoppelTest, TakingTheLevelOutOfTheSceneSwitchesOffEveryBoxOfTheBoss)
{
    testing::internal::CaptureStdout();
    osg::ref_ptr<Doppel> prototype = new Doppel(fight.fixture.level.get(), osg::Matrixd::translate(kBossPlace));
    // Read back through the level, so that the boss is one of the level's own objects and
    // deactivate reaches it.
    auto* levelBoss = dynamic_cast<Doppel*>(fight.fixture.readBack(prototype.get()));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(levelBoss);
    boss->removeFromScene();
    // Both pointers change, because the helpers of Fight work on its own boss and the case uses
    // the fixture's.
    fight.boss = boss = levelBoss;
    const auto deactivateAndCount = [&] {
        fight.fixture.level->deactivate();
        return fight.bossBoxesInWorld();
    };

    // An open core.
    boss->reset();
    fight.arrive();
    ASSERT_EQ(fight.bossBoxesInWorld(), 1);
    EXPECT_EQ(deactivateAndCount(), 0);

    // The cannon: both boxes of the beam.
    boss->reset();
    fight.arrive();
    fight.destroyOpenCore();
    fight.runUntil([&] { return fight.cannonFiring(); }, 10.0f);
    // The damage box is in as soon as the cannon fires; one more frame puts the ray's box in too.
    boss->update(kFrame);
    ASSERT_EQ(fight.bossBoxesInWorld(), 2);
    EXPECT_EQ(deactivateAndCount(), 0);

    // The next game's reset leaves them off until the boss shows again; then only core 0's.
    boss->reset();
    // Core 0 is open again after the reset, but a hidden boss must have no box, so it waits for
    // the arrival.
    EXPECT_EQ(fight.bossBoxesInWorld(), 0);
    fight.arrive();
    EXPECT_EQ(fight.bossBoxesInWorld(), 1);
    EXPECT_TRUE(fight.world->collision->contains(fight.core(0)->coreBox));
}

TEST_F(DoppelTest, ItsUpdateAllocatesNothing)
{
    // Every attack and the cannon once, so that everything lazily made exists.
    fight.arrive();
    fight.runUntil([&] { return fight.moving(); }, 20.0f);
    fight.destroyOpenCore();
    fight.winCannon();
    // The second core's death starts the reset, so the counted part covers a reset, the tilt, a
    // growing and sweeping ray, its shrinking and the attack after it.
    fight.destroyOpenCore();

    const long before = allocationCount();
    fight.runUntil([&] { return fight.cannonFiring(); }, 10.0f);
    fight.run(5.0f);
    // Hit directly and not through shoot, which builds a collision box for its shot and would add
    // allocations that are not the boss's.
    boss->beam->hit(0, 1250);
    fight.runUntil([&] { return fight.moving() || fight.rolling(); }, 10.0f);
    fight.run(5.0f);
    EXPECT_EQ(allocationCount() - before, 0);
}

}  // namespace
