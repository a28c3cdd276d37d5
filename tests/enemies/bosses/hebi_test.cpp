/*
 * Runs the Hebi boss, a head that draws a chain of segments, through building, arrival, attacks,
 * death and saving. The fixture puts a dragon into a level, brings the player within range so that
 * the first update starts the arrival, and then steps both forward frame by frame. Tests either
 * fly the dragon for real or set a phase, position or flag by hand to get straight to the moment
 * they check. Results are read from the dragon's state and segments, and from the score, the
 * dropped stars and the level's bossDead flag that they share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/random.h"
#include "enemies/bosses/hebi.h"
#include "enemies/bosses/hebi_laser_attack.h"
#include "enemies/bosses/hebi_missile_attack.h"
#include "enemies/enemy_fixture.h"
#include "enemies/snake/snake_coming.h"
#include "enemies/snake/snake_coming_no_init.h"
#include "hero/weapons/emitter.h"
#include "hero/weapons/hebi_missile_launcher.h"
#include "hero/weapons/proj.h"
#include "world/allocation_count.h"
#include "world/collision/collision.h"
#include "world/score.h"
#include "world/stars/collectible_pool.h"
#include "world/world.h"

namespace {

// Seconds of simulated time per update; several tests count frames with it, so 4000 frames are 40
// seconds of flight.
constexpr float kFrame = 0.01f;
// Short names that let the expected chains below be written as rows of letters.
constexpr int B = HebiSmall::kBody;
constexpr int L = HebiSmall::kLeg;
constexpr int T = HebiSmall::kTail;

// One hidden child is enough to answer false, and so is a body with no children. The body node
// must be a group, because the result of asGroup is used unchecked.
bool modelsShown(Enemy* part)
{
    osg::Group* body = part->getBodyNode()->asGroup();
    for (unsigned int i = 0; i < body->getNumChildren(); ++i)
        if (body->getChild(i)->getNodeMask() == 0)
            return false;
    return body->getNumChildren() > 0;
}

// The dragon's boxes in the collision world, the head's and every segment's.
int boxesInWorld(const Hebi* hebi)
{
    // A default dragon with its boxes on gives 9: one for the head and one for each of the 8
    // segments.
    int count = 0;
    for (const CollisionBox* box : hebi->getBoxes())
        count += box->isInWorld() ? 1 : 0;
    for (const auto& segment : hebi->segments)
        for (const CollisionBox* box : segment->getBoxes())
            count += box->isInWorld() ? 1 : 0;
    return count;
}

// Listed in chain order, from the segment behind the head to the tail.
std::vector<int> typesOf(const Hebi* hebi)
{
    std::vector<int> types;
    for (const auto& segment : hebi->segments)
        types.push_back(segment->partType);
    return types;
}

// Legs and the tail have no launcher, so for them the list is empty and the caller needs no check
// of its own.
std::vector<Proj*> flyingMissiles(const Enemy* segment)
{
    std::vector<Proj*> flying;
    if (segment->missileLauncher)
        for (Proj* missile : segment->missileLauncher->getPool())
            if (missile->isActive())
                flying.push_back(missile);
    return flying;
}

class HebiTest : public testing::Test {
protected:
    static constexpr float kAhead = -600.0f;
    static constexpr int kDistance = 150;

    // A dragon 600 units ahead that flies in from above (type 1) to 150 units ahead.
    Hebi* placeHebi(int parts = Hebi::kDefaultParts)
    {
        // The level holds the dragon once it is added as a child, so the plain pointer that is
        // returned stays valid while the fixture's level keeps it. The arrival type and the
        // distance are set before reset, so the reset already sees them.
        auto* hebi = new Hebi(fixture.level.get(), osg::Matrixd::translate(0, 0, kAhead), parts);
        hebi->setComing(1);
        hebi->distance = kDistance;
        fixture.level->addChild(hebi);
        hebi->reset();
        return hebi;
    }
    // Placed, and its first arrival just started.
    Hebi* arrivedHebi(int parts = Hebi::kDefaultParts)
    {
        Hebi* hebi = placeHebi(parts);
        // Moves the player to z = -600 + 150 = -450, exactly the dragon's distance away, so the
        // next update takes it from waiting to arriving.
        fixture.movePlayerTo(kAhead + kDistance);
        hebi->update(kFrame);
        EXPECT_EQ(hebi->getState(), kEnemyComing);
        return hebi;
    }
    // The player flying on at the scroll speed while the dragon is updated.
    void fly(Hebi* hebi, float seconds, float dt = kFrame)
    {
        // A call with seconds equal to dt makes exactly one update, which the frame by frame tests
        // rely on. In longer flights the summed float can fall just short of the end and add one
        // more step, so those tests don't count exact frames.
        for (float t = 0.0f; t < seconds; t += dt) {
            // Flight is toward negative z. The position carries over from one call to the next and
            // starts where arrivedHebi leaves the player, so that helper has to run first.
            playerZ -= world()->scrollSpeed * world()->speedFactor * dt;
            fixture.movePlayerTo(playerZ);
            hebi->update(dt);
        }
    }
    // Runs a real collision pass with a ship-side box standing on the part.
    void touch(ShipSideBox& shipSide, Enemy* part) const
    {
        // The place is taken from the scene graph at the moment of the call, so the part has to be
        // where the test wants it before this runs. The box is switched on for a single pass; left
        // on, it would hit again in the next one.
        const osg::Vec3f at = worldPosition(part->getBodyNode());
        shipSide.box->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x(), at.y(), at.z())));
        shipSide.enableBoxes();
        world()->collision->update(kFrame);
        shipSide.disableBoxes();
    }
    // Reads the emitter's switch, so laser shots already in flight make no difference.
    bool laserOn(const Hebi* hebi) const { return hebi->laserGun->getEmitter()->enabled_; }

    World* world() const { return fixture.world.world; }
    Score& score() const { return *fixture.world.world->score; }

    EnemyFixture fixture{WorldFixture::Data::runFolder};
    float playerZ = kAhead + kDistance;
};

TEST_F(HebiTest, TheFactoryBuildsAHeadWithEightSegments)
{
    auto* hebi = dynamic_cast<Hebi*>(fixture.level->createObject("Hebi"));
    ASSERT_TRUE(hebi);
    // This dragon is never added to the level, so the reference held here is what keeps it alive
    // to the end of the test and then releases it.
    osg::ref_ptr<Hebi> held = hebi;
    hebi->reset();
    EXPECT_EQ(hebi->getType(), "Hebi");
    EXPECT_EQ(static_cast<const Collidable*>(hebi)->getType(), "Hebi");
    EXPECT_EQ(hebi->parts, 8);
    EXPECT_EQ(hebi->coming, 0);
    EXPECT_EQ(hebi->hitPoints, 750);
    EXPECT_EQ(hebi->scoreValue, 4500);
    EXPECT_EQ(hebi->damage, 30);
    EXPECT_FLOAT_EQ(hebi->speed, 80.0f);
    EXPECT_FLOAT_EQ(hebi->turnSpeed, 2.6703539f);
    EXPECT_EQ(hebi->getComingBehavior(), hebi->snakeComing.get());
    EXPECT_EQ(hebi->getAttackBehavior(), hebi->missileAttack.get());

    // The head moves, and is followed, through the snake head's own node.
    EXPECT_EQ(hebi->getPositionNode(), hebi->positionNode.get());
    EXPECT_EQ(hebi->getBodyNode(), hebi->bodyNode.get());
    EXPECT_EQ(hebi->placementNode->getChild(0), hebi->positionNode.get());
    EXPECT_EQ(hebi->positionNode->getChild(0), hebi->headingNode.get());
    EXPECT_EQ(hebi->headingNode->getChild(0), hebi->actionNode.get());
    EXPECT_EQ(hebi->actionNode->getChild(0), hebi->pitchNode.get());
    EXPECT_EQ(hebi->pitchNode->getChild(0), hebi->bankNode.get());
    EXPECT_EQ(hebi->bankNode->getChild(0), hebi->bodyNode.get());
    EXPECT_TRUE(hebi->getMaterial());
    // The head's own position node plus 8 segments, which sit beside the head under the placement
    // node and not below it.
    EXPECT_EQ(hebi->placementNode->getNumChildren(), 9u);

    ASSERT_EQ(hebi->getBoxes().size(), 1u);
    EXPECT_EQ(hebi->headBox, hebi->getBoxes().front());
    EXPECT_EQ(halfExtents(hebi->headBox), osg::Vec3f(3, 3, 6));
    EXPECT_EQ(hebi->headBox->group, 0x008);
    // 0x046 is 0x040 + 0x004 + 0x002. The head and the legs share this mask, while the other
    // segments keep just the 0x002 bit.
    EXPECT_EQ(hebi->headBox->mask, 0x046);
    EXPECT_TRUE(hebi->headBox->response);

    ASSERT_TRUE(hebi->laserGun);
    EXPECT_EQ(hebi->missileLauncher, nullptr);
    const Emitter* laser = hebi->laserGun->getEmitter();
    EXPECT_FALSE(laser->manual_);
    EXPECT_FALSE(laser->enabled_);
    EXPECT_EQ(laser->formation_, Emitter::horizontalLine);
    EXPECT_EQ(laser->formationCount_, 4);
    EXPECT_EQ(hebi->laserGun->power_, 20);
    EXPECT_EQ(hebi->laserGun->getPool().size(), 50u);

    ASSERT_EQ(hebi->segments.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        HebiSmall* segment = hebi->segments[i].get();
        EXPECT_EQ(segment->getType(), "HebiSmall");
        EXPECT_EQ(static_cast<const Collidable*>(segment)->getType(), "HebiSmall");
        // The chain is linked one by one: segment 0 follows the head, segment 1 follows segment 0,
        // and so on. The cast gives both branches of the conditional a common type.
        EXPECT_EQ(segment->leader, i == 0 ? static_cast<Enemy*>(hebi) : hebi->segments[i - 1].get());
        EXPECT_FLOAT_EQ(segment->spacing, 8.0f);
        EXPECT_EQ(segment->getBodyNode(), segment->bankNode.get());
        EXPECT_EQ(segment->hitPoints, HebiSmall::kHitPoints);
        EXPECT_EQ(segment->scoreValue, 5);
        EXPECT_EQ(segment->damage, 20);
        EXPECT_FLOAT_EQ(segment->speed, 60.0f);
        EXPECT_FLOAT_EQ(segment->turnSpeed, 0.3926991f);
        EXPECT_TRUE(segment->getMaterial());
        ASSERT_EQ(segment->getBoxes().size(), 1u);
        const CollisionBox* box = segment->getBoxes().front();
        EXPECT_EQ(segment->box, box);
        EXPECT_EQ(box->group, 0x008);
        const bool leg = segment->partType == HebiSmall::kLeg;
        // Body segments and the tail only hurt the ship on contact.
        EXPECT_EQ(box->mask, leg ? 0x046 : 0x002);
        EXPECT_EQ(box->response != nullptr, leg);
        EXPECT_EQ(halfExtents(box), leg ? osg::Vec3f(3, 3, 6) : osg::Vec3f(2, 2, 4));
        if (segment->partType != HebiSmall::kBody) {
            EXPECT_EQ(segment->missileLauncher, nullptr);
            // The launcher checks that follow apply to body segments alone; a leg or the tail has
            // nothing more to look at.
            continue;
        }
        auto* launcher = dynamic_cast<HebiMissileLauncher*>(segment->missileLauncher);
        ASSERT_TRUE(launcher);
        EXPECT_EQ(launcher->power_, 25);
        EXPECT_EQ(launcher->getEmitter()->formationCount_, 1);
        EXPECT_FLOAT_EQ(launcher->getEmitter()->getShooter()->speed_, 200.0f);
    }
}

// Index 4, 9 and so on become legs, but being last wins over being fifth. With 10 parts index 9 is
// the tail, and with 11 it is a leg with the tail after it.
TEST_F(HebiTest, TheChainIsBodyWithALegEveryFifthAndTheTailLast)
{
    struct Case {
        int parts;
        std::vector<int> types;
    };
    const Case cases[] = {
        {1, {T}},
        {2, {B, T}},
        {5, {B, B, B, B, T}},
        {8, {B, B, B, B, L, B, B, T}},
        {10, {B, B, B, B, L, B, B, B, B, T}},
        {11, {B, B, B, B, L, B, B, B, B, L, T}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts);
        osg::ref_ptr<Hebi> hebi = new Hebi(fixture.level.get(), osg::Matrixd(), c.parts);
        EXPECT_EQ(typesOf(hebi.get()), c.types);
        // The static rule must agree with the chain that was really built, for each index.
        for (int i = 0; i < c.parts; ++i)
            EXPECT_EQ(Hebi::segmentType(i, c.parts), c.types[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(HebiTest, TheHeadIsWornDownToZeroButNeverBurstsFromAHit)
{
    Hebi* hebi = arrivedHebi();
    const osg::Vec4 red(1, 0, 0, 1);
    // Damage stops at zero: 750 - 300 leaves 450, and the following 500 leaves 0, not -50. Both
    // hits are counted, but no points are paid until the dragon bursts.
    hebi->hit(0, 300);
    EXPECT_EQ(hebi->hitPoints, 450);
    EXPECT_EQ(hebi->getMaterial()->getDiffuse(osg::Material::FRONT), red);
    hebi->hit(1, 500);
    EXPECT_EQ(hebi->hitPoints, 0);
    EXPECT_EQ(score().hits, 2);
    EXPECT_EQ(score().points, 0);
    EXPECT_EQ(hebi->getState(), kEnemyComing);
    // A leg lives: the spent dragon flies and fights on.
    fly(hebi, 2.0f);
    EXPECT_NE(hebi->getState(), kEnemyDying);
    EXPECT_NE(hebi->getState(), kEnemyExploded);
    EXPECT_TRUE(modelsShown(hebi));

    // Once the dragon has been passed, a hit is ignored altogether, so the count stays at 2.
    hebi->setState(kEnemyPassed);
    hebi->hit(0, 5);
    EXPECT_EQ(score().hits, 2);
}

// Two hits of 125 use up the 250 points exactly and the leg still stands; the next hit, even of 1,
// destroys it. A single hit of 251 does the same at once, which other tests use as a shortcut.
TEST_F(HebiTest, ALegAtExactlyZeroStandsTheNextHitDestroysIt)
{
    Hebi* hebi = arrivedHebi();
    HebiSmall* leg = hebi->segments[4].get();
    ASSERT_EQ(leg->partType, HebiSmall::kLeg);
    EXPECT_EQ(leg->hitPoints, 250);
    leg->hit(0, 125);
    leg->hit(1, 125);
    EXPECT_EQ(leg->hitPoints, 0);
    EXPECT_FALSE(leg->isDestroyed());
    leg->hit(0, 1);
    EXPECT_EQ(leg->hitPoints, 0);
    EXPECT_TRUE(leg->isDestroyed());
    // Destroyed, not burst: it stays on the dragon until the dragon dies.
    hebi->update(kFrame);
    // A segment's own state stays at waiting through arrival and attack. It changes when the
    // segment bursts, so isDestroyed is the one to ask about a leg that has been shot down.
    EXPECT_EQ(leg->getState(), kEnemyWaiting);
    EXPECT_TRUE(leg->box->isInWorld());
    EXPECT_TRUE(modelsShown(leg));
    EXPECT_EQ(score().hits, 3);
}

// With 11 segments there are legs at index 4 and 9, which with the head makes three weak points.
// The remaining parts go through the same two passes and must come out unchanged.
TEST_F(HebiTest, OnlyTheLegsAndTheHeadTakeShotsAndLocks)
{
    Hebi* hebi = arrivedHebi(11);
    fly(hebi, 0.3f);
    ShipSideBox laser(world()->collision, "laser", 0x004, 5);
    ShipSideBox lock(world()->collision, "lock", Enemy::kLockOnGroup, 0);
    std::vector<Enemy*> parts{hebi};
    for (const auto& segment : hebi->segments)
        parts.push_back(segment.get());
    int hits = 0;
    for (Enemy* part : parts) {
        // The head is tested first, so the cast to HebiSmall is reached for segments alone.
        const bool weakPoint = part == hebi || static_cast<HebiSmall*>(part)->partType == HebiSmall::kLeg;
        SCOPED_TRACE(part->getType() + (weakPoint ? " weak point" : ""));
        const int before = part->hitPoints;
        touch(laser, part);
        hits += weakPoint ? 1 : 0;
        EXPECT_EQ(part->hitPoints, weakPoint ? before - 5 : before);
        EXPECT_EQ(score().hits, hits);
        // Cleared before the lock pass, so a true afterwards can only come from this pass.
        part->aimedAt = false;
        touch(lock, part);
        EXPECT_EQ(part->aimedAt, weakPoint);
    }
    EXPECT_EQ(hits, 3);
}

TEST_F(HebiTest, ItAlternatesMissileAndLaserAttacksSwingingOutBetweenThem)
{
    Hebi* hebi = arrivedHebi();
    struct Step {
        HebiMissileAttack* attack;
        float swingTo;
    };
    const Step steps[] = {
        {hebi->missileAttack.get(), -100.0f},
        {hebi->laserAttack.get(), 100.0f},
        {hebi->missileAttack.get(), -100.0f},
        {hebi->laserAttack.get(), 100.0f},
    };
    // The arrival behavior differs by round: the first is snakeComing, and after an attack it is
    // snakeComingNoInit. The variable follows that change so the loop can finish whichever one is
    // current.
    ComingBehavior* arrival = hebi->snakeComing.get();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.swingTo);
        ASSERT_EQ(hebi->getComingBehavior(), arrival);
        // Marks the arrival as finished without flying it. The next update then goes over to the
        // attack, and the one after that runs the attack's first step.
        static_cast<SnakeComing*>(arrival)->phase = SnakeComing::kDone;
        hebi->update(kFrame);
        ASSERT_EQ(hebi->getState(), kEnemyAttacking);
        EXPECT_EQ(hebi->getAttackBehavior(), step.attack);
        hebi->update(kFrame);
        // 150 ahead: the laser run fires at once, the missile run never uses it.
        EXPECT_EQ(laserOn(hebi), step.attack == hebi->laserAttack.get());
        // Ends the run by hand. The next update returns the dragon to arriving, with a start point
        // to the left (-100) after a missile run and to the right (100) after a laser run, 150
        // ahead in both cases.
        step.attack->finished = true;
        hebi->update(kFrame);
        EXPECT_EQ(hebi->getState(), kEnemyComing);
        EXPECT_FALSE(laserOn(hebi));
        EXPECT_EQ(hebi->getComingBehavior(), hebi->snakeComingNoInit.get());
        EXPECT_EQ(hebi->snakeComingNoInit->startPoint, osg::Vec3f(step.swingTo, 0, -kDistance));
        EXPECT_EQ(hebi->snakeComingNoInit->phase, SnakeComing::kArriving);
        arrival = hebi->snakeComingNoInit.get();
    }

    // After the laser run a reset begins with the missile run again.
    hebi->reset();
    EXPECT_EQ(hebi->getAttackBehavior(), hebi->missileAttack.get());
    // The first update after a reset starts the arrival again, as in arrivedHebi. The phase is set
    // to done after it, so that it is the running arrival that gets ended.
    hebi->update(kFrame);
    hebi->snakeComing->phase = SnakeComing::kDone;
    hebi->update(kFrame);
    EXPECT_EQ(hebi->getAttackBehavior(), hebi->missileAttack.get());
}

// The same alternation as above, but flown for 40 simulated seconds with nothing set by hand, so
// the dragon has to finish its arrivals and runs by itself.
TEST_F(HebiTest, InFlightTheAttacksAlternateAndOnlyTheLaserRunFires)
{
    fixture.setDifficulty(2.0f);
    Hebi* hebi = arrivedHebi();
    std::vector<HebiMissileAttack*> attacks;
    int volleys = 0;
    bool volleyBefore = false;
    for (int frame = 0; frame < 4000; ++frame) {
        // Read before the step, so the change into attacking is seen in the frame it happens and
        // each run is listed once.
        const short before = hebi->getState();
        fly(hebi, kFrame);
        ASSERT_NE(hebi->getState(), kEnemyPassed) << frame;
        const bool attacking = hebi->getState() == kEnemyAttacking;
        if (attacking && before != kEnemyAttacking)
            attacks.push_back(static_cast<HebiMissileAttack*>(hebi->getAttackBehavior()));
        if (laserOn(hebi)) {
            ASSERT_TRUE(attacking && hebi->getAttackBehavior() == hebi->laserAttack.get()) << frame;
        }
        // Counts the frame in which a volley begins. A volley stays active over many frames, and
        // without the earlier value each of them would count as a new one.
        if (hebi->volleyActive && !volleyBefore) {
            ++volleys;
            EXPECT_EQ(hebi->getAttackBehavior(), hebi->missileAttack.get());
            EXPECT_TRUE(attacking);
        }
        volleyBefore = hebi->volleyActive;
    }
    // Four runs are the fewest that show both attacks coming round a second time.
    ASSERT_GE(attacks.size(), 4u);
    for (std::size_t i = 0; i < attacks.size(); ++i)
        EXPECT_EQ(attacks[i], i % 2 == 0 ? hebi->missileAttack.get() : hebi->laserAttack.get()) << i;
    EXPECT_GT(volleys, 0);
}

TEST_F(HebiTest, TheSegmentsFollowTheHeadTheyAreDrawnBy)
{
    // Arrival, the missile run and the swing out: the chain stays on the head.
    Hebi* hebi = arrivedHebi();
    fixture.setDifficulty(2.0f);
    float nearest = 8.0f;
    bool attacked = false;
    for (int frame = 0; frame < 700; ++frame) {
        fly(hebi, kFrame);
        attacked = attacked || hebi->getState() == kEnemyAttacking;
        // Starts at the head and then moves to the segment just measured, so each gap is between
        // direct neighbors and not back to the head.
        osg::Vec3f ahead = worldPosition(hebi->bodyNode.get());
        for (const auto& segment : hebi->segments) {
            const osg::Vec3f at = worldPosition(segment->bankNode.get());
            const float gap = (at - ahead).length();
            ASSERT_LE(gap, 8.0f + 1e-3f) << frame;
            // The limit above shows that no link stretches past 8. The smallest gap, kept here,
            // shows that the links don't bunch up either.
            nearest = std::min(nearest, gap);
            ahead = at;
        }
    }
    EXPECT_TRUE(attacked);
    // Drawn along, every link hangs its whole spacing behind the one ahead of it.
    EXPECT_GT(nearest, 7.5f);
    const osg::Vec3f head = worldPosition(hebi->bodyNode.get());
    EXPECT_NEAR((worldPosition(hebi->segments[0]->bankNode.get()) - head).length(), 8.0f, 1e-3f);
    // The head's position is kept in a frame that travels with the player, so its local z is its
    // world distance from the player.
    EXPECT_NEAR(head.z() - playerZ, hebi->positionNode->getPosition().z(), 1e-2);
}

// A volley needs the head to be far enough out on the side of its waypoint. At x = -31 toward a
// waypoint at -50 it starts, at -29 it doesn't, and at -40 toward a waypoint at +50 it doesn't
// either.
TEST_F(HebiTest, AMissileRunStartsAVolleyFromTheSideTheHeadSwungTo)
{
    Hebi* hebi = arrivedHebi();
    HebiMissileAttack& attack = *hebi->missileAttack;
    struct Case {
        osg::Vec3f waypoint;
        float headX;
        bool volley;
        bool fromLeft;
    };
    const Case cases[] = {
        {{-50, 0, -250}, -31.0f, true, true},
        {{-50, 0, -250}, -29.0f, false, false},
        {{50, 0, -200}, 31.0f, true, false},
        {{50, 0, -200}, -40.0f, false, false},
        // No volley on the way to the last waypoint.
        {{50, 0, -100}, 40.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headX);
        // Starting the attack anew lets each case fire even if the one before it did. The waypoint
        // is set afterwards, so whatever the start chose doesn't matter.
        attack.start(hebi, nullptr);
        attack.waypoint = c.waypoint;
        hebi->volleyActive = false;
        hebi->positionNode->setPosition(osg::Vec3d(c.headX, 0, -150));
        attack.checkFire(hebi, kFrame);
        EXPECT_EQ(hebi->volleyActive, c.volley);
        EXPECT_EQ(attack.fired, c.volley);
        if (!c.volley)
            continue;
        EXPECT_EQ(hebi->volleyFromLeft, c.fromLeft);
        EXPECT_EQ(hebi->volleyAim, osg::Vec3f(c.fromLeft ? -16 : 16, 8, 0));
        EXPECT_EQ(hebi->volleyIndex, 0u);
        EXPECT_EQ(hebi->volleyRound, 0);
        // One volley per waypoint.
        hebi->volleyActive = false;
        // The volley was cleared by hand, so a second start would show. The attack's fired mark is
        // still set and holds it back.
        attack.checkFire(hebi, kFrame);
        EXPECT_FALSE(hebi->volleyActive);
    }
}

// The aim moves 5 units across for each shot and changes height between batches. From the left,
// segments 0 to 3 aim at x = -16, -11, -6 and -1 with y = 8. The leg at index 4 uses up no step,
// so segment 5 goes on at x = 4 with y = -8. From the right the x values are mirrored.
TEST_F(HebiTest, AVolleyFiresBatchesOfFourAcrossTheShip)
{
    struct Shot {
        int segment;
        int batch;
        osg::Vec3f aim;
    };
    struct Case {
        int parts;
        bool fromLeft;
        std::vector<Shot> shots;
    };
    const Case cases[] = {
        {8, true, {{0, 0, {-16, 8, 0}}, {1, 0, {-11, 8, 0}}, {2, 0, {-6, 8, 0}}, {3, 0, {-1, 8, 0}},
                   {5, 1, {4, -8, 0}}, {6, 1, {9, -8, 0}}}},
        {8, false, {{0, 0, {16, 8, 0}}, {1, 0, {11, 8, 0}}, {2, 0, {6, 8, 0}}, {3, 0, {1, 8, 0}},
                    {5, 1, {-4, -8, 0}}, {6, 1, {-9, -8, 0}}}},
        // The aim rises and falls after the first three batches only.
        {26, true, {{0, 0, {-16, 8, 0}},   {3, 0, {-1, 8, 0}},   {5, 1, {4, -8, 0}},  {8, 1, {19, -8, 0}},
                    {10, 2, {24, 8, 0}},   {13, 2, {39, 8, 0}},  {15, 3, {44, -8, 0}}, {18, 3, {59, -8, 0}},
                    {20, 4, {64, -8, 0}},  {23, 4, {79, -8, 0}}}},
    };
    // Difficulty 2.5: the speed factor 2 halves the 0.4 s between batches.
    fixture.setDifficulty(2.5f);
    const float interval = 0.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parts << (c.fromLeft ? " from the left" : " from the right"));
        Hebi* hebi = arrivedHebi(c.parts);
        // In front of the ship and still arriving while the volley lasts.
        hebi->distance = 5000;
        hebi->setPosition(0, 0, -300);
        hebi->startMissileVolley(c.fromLeft);
        // -1 stands for a segment that hasn't fired; times of flight are above zero, so the two
        // can't be confused.
        std::vector<float> firstSeen(hebi->segments.size(), -1.0f);
        float t = 0.0f;
        // 150 frames are 1.5 seconds. The longest chain has five batches, the last at 0.2 * 5 =
        // 1.0 second, so the limit just stops a volley that never ends.
        for (int frame = 0; frame < 150 && hebi->volleyActive; ++frame) {
            hebi->update(kFrame);
            t += kFrame;
            for (std::size_t i = 0; i < hebi->segments.size(); ++i) {
                const std::vector<Proj*> flying = flyingMissiles(hebi->segments[i].get());
                ASSERT_LE(flying.size(), 1u) << i;
                if (!flying.empty() && firstSeen[i] < 0.0f)
                    firstSeen[i] = t;
            }
        }
        EXPECT_FALSE(hebi->volleyActive);
        for (const Shot& shot : c.shots) {
            SCOPED_TRACE(shot.segment);
            const float at = firstSeen[static_cast<std::size_t>(shot.segment)];
            // The first batch waits a full interval too, so batch 0 is due at 0.2 seconds and
            // batch 1 at 0.4. A shot is noticed at the end of a frame, which is why the tolerance
            // is one and a half frames.
            EXPECT_NEAR(at, interval * (shot.batch + 1), kFrame * 1.5f);
            const std::vector<Proj*> flying = flyingMissiles(hebi->segments[static_cast<std::size_t>(shot.segment)].get());
            ASSERT_EQ(flying.size(), 1u);
            const Proj* missile = flying.front();
            EXPECT_FLOAT_EQ(missile->speed_, 200.0f);
            EXPECT_EQ(missile->damage, 25);
            // Straight on toward its aim point, in the player holder's frame.
            osg::Vec3f toAim = shot.aim - osg::Vec3f(missile->getPosition());
            toAim.normalize();
            EXPECT_NEAR((toAim - missile->direction_).length(), 0.0f, 1e-4f);
        }
        // Every body segment fires once; the legs skipped after each batch and the tail never.
        for (std::size_t i = 0; i < firstSeen.size(); ++i)
            EXPECT_EQ(firstSeen[i] >= 0.0f, hebi->segments[i]->partType == HebiSmall::kBody) << i;
    }
}

TEST_F(HebiTest, ItDiesFromTheTailOneSegmentAFrameThenTheHeadAndDropsNinePrizes)
{
    Hebi* hebi = arrivedHebi();
    fly(hebi, 0.5f);
    hebi->enableLaser();
    hebi->startMissileVolley(true);
    // 800 is more than the head's 750 points, so the head is spent here. The dragon still flies
    // on, because the leg at index 4 has not been destroyed.
    hebi->hit(0, 800);
    fly(hebi, 0.1f);
    ASSERT_EQ(hebi->getState(), kEnemyComing);
    hebi->segments[4]->hit(0, 251);
    // The frame after its last leg went, the dying begins; nothing bursts yet.
    fly(hebi, kFrame);
    ASSERT_EQ(hebi->getState(), kEnemyDying);
    EXPECT_FALSE(laserOn(hebi));
    EXPECT_FALSE(hebi->volleyActive);
    EXPECT_EQ(score().points, 0);
    for (const auto& segment : hebi->segments)
        EXPECT_EQ(segment->getState(), kEnemyWaiting);

    // The tail bursts in frame 1 and segment 0 in frame 8, together with the head. In frame 3, for
    // example, segments 5, 6 and 7 are gone and the score is 15. The head's 4500 points, the
    // prizes and the report to the level wait for frame 8.
    for (int frame = 1; frame <= 8; ++frame) {
        SCOPED_TRACE(frame);
        fly(hebi, kFrame);
        for (int i = 0; i < 8; ++i) {
            const bool burst = i >= 8 - frame;
            EXPECT_EQ(hebi->segments[static_cast<std::size_t>(i)]->getState(), burst ? kEnemyExploded : kEnemyWaiting)
                << i;
        }
        EXPECT_EQ(hebi->getState(), frame < 8 ? kEnemyDying : kEnemyExploded);
        EXPECT_EQ(fixture.level->bossDead, frame == 8);
        EXPECT_EQ(score().points, 5 * frame + (frame == 8 ? 4500 : 0));
        EXPECT_EQ(score().kills, frame + (frame == 8 ? 1 : 0));
        EXPECT_EQ(droppedStars(world()).size(), frame == 8 ? 9u : 0u);
    }
    EXPECT_FALSE(modelsShown(hebi));
    for (const auto& segment : hebi->segments)
        EXPECT_FALSE(modelsShown(segment.get()));
    EXPECT_EQ(boxesInWorld(hebi), 0);

    struct Prize {
        int genre;
        int value;
        float x, z;
    };
    // Three columns at x = -10, 0 and 10, each with rows 400, 450 and 500 ahead of the player,
    // listed in the order they are dropped.
    const Prize prizes[] = {
        {Collectible::kScore, 10000, -10, -400}, {Collectible::kScore, 10000, -10, -450},
        {Collectible::kScore, 10000, -10, -500}, {Collectible::kShield, 20, 0, -400},
        {Collectible::kShield, 20, 0, -450},     {Collectible::kShield, 20, 0, -500},
        {Collectible::kLaser, 0, 10, -400},      {Collectible::kLaser, 0, 10, -450},
        {Collectible::kLaser, 0, 10, -500},
    };
    // Read before the dragon is flown any further, because the prizes were placed from where the
    // player was in the frame the head burst.
    const osg::Vec3f player = world()->getPlayerPosition();
    const std::vector<Collectible*> stars = droppedStars(world());
    for (std::size_t i = 0; i < stars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stars[i]->genre_, prizes[i].genre);
        EXPECT_EQ(stars[i]->value_, prizes[i].value);
        const osg::Vec3f at(stars[i]->getMatrix().getTrans());
        EXPECT_NEAR((at - (player + osg::Vec3f(prizes[i].x, 0, prizes[i].z))).length(), 0.0f, 1e-3f);
    }

    // Once only: the level hears of the kill once, the prizes and points come once.
    fixture.level->bossDead = false;
    fly(hebi, 1.0f);
    EXPECT_FALSE(fixture.level->bossDead);
    EXPECT_EQ(score().points, 4540);
    EXPECT_EQ(droppedStars(world()).size(), 9u);
    EXPECT_EQ(hebi->getState(), kEnemyExploded);
}

// Ten stars are taken beforehand, so the first five prizes land in pool slots 10 to 14: three for
// score and then two shields.
TEST_F(HebiTest, WithFewFreeStarsTheLaterPrizesAreMissing)
{
    for (int i = 0; i < 10; ++i)
        world()->collectibles->spawn(Collectible::kMissile, osg::Vec3f(0, 0, -1000), 1);
    Hebi* hebi = arrivedHebi();
    for (const auto& segment : hebi->segments)
        segment->hit(0, 251);
    // For the head, exactly zero is enough to count as spent, unlike a leg, which needs a hit
    // beyond that. Dying then takes one frame to begin and eight to burst, which fits into the 0.1
    // seconds flown next.
    hebi->hit(0, 750);
    fly(hebi, 0.1f);
    ASSERT_EQ(hebi->getState(), kEnemyExploded);
    const auto& pool = world()->collectibles->collectibles_;
    const int genres[] = {Collectible::kScore, Collectible::kScore, Collectible::kScore, Collectible::kShield,
                          Collectible::kShield};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(pool[10 + i]->genre_, genres[i]) << i;
    EXPECT_EQ(pool[14]->value_, 20);
}

// The single segment is the tail, so there is no leg to destroy and the head's points alone
// decide. Tail and head burst in the same frame, which gives 5 + 4500 points and two kills.
TEST_F(HebiTest, ADragonOfOneSegmentDiesInOneFrame)
{
    Hebi* hebi = arrivedHebi(1);
    ASSERT_EQ(typesOf(hebi), std::vector<int>{T});
    hebi->hit(0, 750);
    fly(hebi, kFrame);
    ASSERT_EQ(hebi->getState(), kEnemyDying);
    fly(hebi, kFrame);
    EXPECT_EQ(hebi->segments[0]->getState(), kEnemyExploded);
    EXPECT_EQ(hebi->getState(), kEnemyExploded);
    EXPECT_EQ(score().points, 4505);
    EXPECT_EQ(score().kills, 2);
    EXPECT_TRUE(fixture.level->bossDead);
}

// With an empty chain the dying still takes one frame to begin and one to burst, and the head pays
// its points and prizes as usual.
TEST_F(HebiTest, WithoutSegmentsTheHeadDiesAlone)
{
    Hebi* hebi = arrivedHebi();
    hebi->removeParts();
    EXPECT_EQ(hebi->placementNode->getNumChildren(), 1u);
    hebi->hit(0, 750);
    fly(hebi, kFrame);
    ASSERT_EQ(hebi->getState(), kEnemyDying);
    fly(hebi, kFrame);
    EXPECT_EQ(hebi->getState(), kEnemyExploded);
    EXPECT_EQ(score().points, 4500);
    EXPECT_EQ(score().kills, 1);
    EXPECT_TRUE(fixture.level->bossDead);
    EXPECT_EQ(droppedStars(world()).size(), 9u);
}

TEST_F(HebiTest, TheWobbleTimersStartWithinTheirPeriod)
{
    // A fixed seed makes the 180 timers drawn here, 9 in each of 20 resets, the same on each run.
    seedRandom(11);
    Hebi* hebi = placeHebi();
    float longest = 0.0f;
    for (int pass = 0; pass < 20; ++pass) {
        hebi->reset();
        EXPECT_GE(hebi->wobbleTimer, 0.0f);
        longest = std::max(longest, hebi->wobbleTimer);
        for (const auto& segment : hebi->segments) {
            EXPECT_GE(segment->wobbleTimer, 0.0f);
            longest = std::max(longest, segment->wobbleTimer);
        }
    }
    EXPECT_LE(longest, 0.8f);
    // Shows that the timers are really drawn; if they stayed at zero, the range checks would pass
    // as well.
    EXPECT_GT(longest, 0.0f);
}

TEST_F(HebiTest, ItsBoxesAreOnOnlyFromItsArrivalUntilTheLevelIsTakenOut)
{
    osg::ref_ptr<Hebi> written = new Hebi(fixture.level.get(), osg::Matrixd::translate(0, 0, kAhead));
    written->setComing(1);
    written->distance = kDistance;
    // The dragon under test is the one read back from the written record, so its arrival type and
    // distance have to survive that trip for the arrival below to start.
    auto* hebi = dynamic_cast<Hebi*>(fixture.readBack(written.get()));
    ASSERT_TRUE(hebi);
    fixture.level->reset();
    // Waiting hidden: nothing can touch, shoot or lock it.
    EXPECT_EQ(boxesInWorld(hebi), 0);
    fixture.movePlayerTo(kAhead + kDistance);
    hebi->update(kFrame);
    ASSERT_EQ(hebi->getState(), kEnemyComing);
    EXPECT_EQ(boxesInWorld(hebi), 9);
    fly(hebi, 0.5f);
    // Fired by hand, so that there is surely a missile in the air for the deactivation to take
    // away.
    hebi->segments[2]->missileLauncher->getEmitter()->emit(osg::Vec3f(), nullptr);
    ASSERT_FALSE(flyingMissiles(hebi->segments[2].get()).empty());
    fixture.level->deactivate();
    EXPECT_EQ(boxesInWorld(hebi), 0);
    EXPECT_TRUE(flyingMissiles(hebi->segments[2].get()).empty());
}

// The limit is the length of the chain plus a margin: 8 * 8 + 50 = 114 units behind the player.
// The head is set half a unit short of it and then half a unit past it.
TEST_F(HebiTest, ItIsPassedOnlyWhileAttackingOnceItsWholeChainIsBehind)
{
    Hebi* hebi = arrivedHebi();
    // Arriving, it may swing behind the player and come back.
    hebi->positionNode->setPosition(osg::Vec3d(0, 0, 500));
    hebi->update(kFrame);
    EXPECT_EQ(hebi->getState(), kEnemyComing);

    hebi->positionNode->setPosition(osg::Vec3d(0, 0, -150));
    hebi->snakeComing->phase = SnakeComing::kDone;
    hebi->update(kFrame);
    ASSERT_EQ(hebi->getState(), kEnemyAttacking);
    hebi->enableLaser();
    hebi->startMissileVolley(false);
    // 8 segments 8 apart, and 50 beyond them; the head moves a little in the frame.
    const float dt = 0.001f;
    // The head is positioned in the holder's frame, so the player's place has to be turned into
    // the same frame before the two can be compared.
    const double player = world()->getPlayerPosition().z() - world()->holder->getPosition().z();
    hebi->positionNode->setPosition(osg::Vec3d(0, 0, player + 114.0 - 0.5));
    hebi->update(dt);
    EXPECT_EQ(hebi->getState(), kEnemyAttacking);
    hebi->positionNode->setPosition(osg::Vec3d(0, 0, player + 114.0 + 0.5));
    hebi->update(dt);
    EXPECT_EQ(hebi->getState(), kEnemyPassed);
    // Gone from the screen: it neither fires on nor can be touched.
    EXPECT_FALSE(laserOn(hebi));
    EXPECT_FALSE(hebi->volleyActive);
    EXPECT_EQ(boxesInWorld(hebi), 0);
    EXPECT_FALSE(modelsShown(hebi));
    for (const auto& segment : hebi->segments)
        EXPECT_FALSE(modelsShown(segment.get()));
    // Its level ends all the same, unpaid.
    EXPECT_TRUE(fixture.level->bossDead);
    EXPECT_EQ(score().points, 0);
    EXPECT_TRUE(droppedStars(world()).empty());
    fly(hebi, 0.5f);
    EXPECT_EQ(hebi->getState(), kEnemyPassed);
    EXPECT_EQ(boxesInWorld(hebi), 0);
}

TEST_F(HebiTest, ItsRecordAndYamlCarryTheNumberOfSegments)
{
    // 11 differs from the default of 8, so a count lost on the way would show up as a shorter
    // chain.
    osg::ref_ptr<Hebi> written = new Hebi(fixture.level.get(), osg::Matrixd::translate(4, -3, -900), 11);
    written->setComing(2);
    written->distance = 140;
    auto* read = dynamic_cast<Hebi*>(fixture.readBack(written.get()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->parts, 11);
    EXPECT_EQ(typesOf(read), typesOf(written.get()));
    EXPECT_EQ(read->placementNode->getNumChildren(), 12u);
    EXPECT_EQ(read->coming, 2);
    // The type only: the dragon always flies in first.
    EXPECT_EQ(read->getComingBehavior(), read->snakeComing.get());
    EXPECT_EQ(read->distance, 140);
    EXPECT_EQ(osg::Vec3f(read->getMatrix().getTrans()), osg::Vec3f(4, -3, -900));
    EXPECT_EQ(read->segments[1]->leader, read->segments[0].get());
    // A newly built chain lies straight behind the head with 8 units per segment, so the eleventh
    // is at 8 * 11 = 88.
    EXPECT_EQ(read->segments.back()->positionNode->getPosition(), osg::Vec3d(0, 0, 88));

    osg::ref_ptr<Obj> fromYaml = fixture.readYamlBack(written.get());
    EXPECT_EQ(static_cast<Hebi*>(fromYaml.get())->parts, 11);

    osg::ref_ptr<Obj> copy = written->clone();
    EXPECT_EQ(static_cast<Hebi*>(copy.get())->segments.size(), 11u);
}

// The launchers hang under the world's holder and not under their segments, so removing a segment
// has to take its launcher off there as well. If it didn't, each rebuild would leave the old ones
// behind and the count would grow.
TEST_F(HebiTest, RebuildingTheSegmentsTakesTheirLaunchersAlong)
{
    osg::ref_ptr<Hebi> hebi = new Hebi(fixture.level.get(), osg::Matrixd());
    const unsigned int launchers = world()->holder->getNumChildren();
    hebi->removeParts();
    hebi->createParts();
    EXPECT_EQ(world()->holder->getNumChildren(), launchers);
}

TEST_F(HebiTest, AFrameOfFlightAllocatesNothing)
{
    fixture.setDifficulty(2.0f);
    Hebi* hebi = arrivedHebi();
    // Three seconds are flown, and the laser and a volley switched on, before the count is read.
    // What is set up on first use in that time is left out, and the second that is measured has
    // the volley running in it.
    fly(hebi, 3.0f);
    hebi->enableLaser();
    hebi->startMissileVolley(true);
    const long before = allocationCount();
    fly(hebi, 1.0f);
    EXPECT_EQ(allocationCount() - before, 0);
}

}  // namespace
