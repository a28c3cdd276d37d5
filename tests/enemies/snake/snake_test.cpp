/*
 * Follows the snake from its construction through arrival, hits, bursting and being passed to its
 * records. The snake is a head without a body that leads a chain of links, and it is mostly the
 * head's update that the tests call, reading the links' positions, states, boxes and the score
 * afterwards. Many tests begin with arrivedSnake, which brings a snake into its arriving state.
 * The coming type then matters: a weaving snake keeps its links' boxes out of the collision world,
 * while one that flies in can be shot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include <osg/Math>

#include "app/random.h"
#include "enemies/bosses/hebi.h"
#include "enemies/enemy_fixture.h"
#include "enemies/snake/snake.h"
#include "enemies/snake/snake_coming.h"
#include "enemies/snake/snake_coming_no_attach.h"
#include "enemies/snake/snake_shinpuu_attack.h"
#include "world/box_probe.h"
#include "world/collision/collision.h"
#include "world/collision/world_matrix.h"
#include "world/effects/flash_pool.h"
#include "world/score.h"
#include "world/stars/collectible_pool.h"
#include "world/world.h"

namespace {

// Seconds per step.
constexpr float kFrame = 0.01f;

// Forward is the negative z axis, so an attitude without rotation gives (0, 0, -1).
osg::Vec3f forwardOf(const osg::Quat& attitude)
{
    return osg::Vec3f(attitude * osg::Vec3d(0.0, 0.0, -1.0));
}

// Idle flashes stay in the list, so they are told apart by phase.
int activeFlashes(World* world)
{
    int active = 0;
    for (const auto& flash : world->flashes->getFlashes())
        active += flash->getPhase() != Flash::kIdle ? 1 : 0;
    return active;
}

// Looks at the nodes below the bank node, not at the bank node's own mask. One hidden child makes
// the segment count as hidden, and so does having no children.
bool segmentShown(SnakeSmall* segment)
{
    for (unsigned int i = 0; i < segment->bankNode->getNumChildren(); ++i)
        if (segment->bankNode->getChild(i)->getNodeMask() == 0)
            return false;
    return segment->bankNode->getNumChildren() > 0;
}

// False means that every box is off. That is stricter than a false answer from everySegmentBoxOn,
// for which one missing box is enough.
bool anySegmentBoxOn(const Snake* snake)
{
    for (const auto& segment : snake->segments)
        for (const CollisionBox* box : segment->getBoxes())
            if (box->isInWorld())
                return true;
    return false;
}

// Also true for a snake without links, so it says something only where the links are known to be
// there.
bool everySegmentBoxOn(const Snake* snake)
{
    for (const auto& segment : snake->segments)
        for (const CollisionBox* box : segment->getBoxes())
            if (!box->isInWorld())
                return false;
    return true;
}

// Counts the links in the scene graph, which is a separate thing from the segments list: both have
// to agree when links are made or removed. The cast skips the head's own position node, which
// hangs from the same parent.
int countSegmentChildren(const Snake* snake)
{
    int count = 0;
    for (unsigned int i = 0; i < snake->placementNode->getNumChildren(); ++i)
        count += dynamic_cast<SnakeSmall*>(snake->placementNode->getChild(i)) ? 1 : 0;
    return count;
}

class SnakeTest : public testing::Test {
protected:
    // A snake 300 units ahead whose arrival (type 11 unless changed) has just started.
    Snake* arrivedSnake(int coming = 11)
    {
        Snake* snake = fixture.place<Snake>({0, 0, -300});
        snake->setComing(coming);
        // With the snake at -300 the player is now 100 units away, so the single update that
        // follows takes the snake from waiting to coming.
        fixture.movePlayerTo(-200.0f);
        snake->update(kFrame);
        // An ASSERT cannot stand in a function that returns a value, so a failure is recorded and
        // the test goes on.
        EXPECT_EQ(snake->getState(), kEnemyComing);
        return snake;
    }

    World* world() const { return fixture.world.world; }
    Score& score() const { return *fixture.world.world->score; }

    EnemyFixture fixture;
};

TEST_F(SnakeTest, TheFactoryBuildsAnInvisibleHeadTrailingEightLinks)
{
    auto* snake = dynamic_cast<Snake*>(fixture.level->createObject("Snake"));
    ASSERT_TRUE(snake);
    // The snake is not added to the level here, so this reference keeps it alive through the test.
    osg::ref_ptr<Snake> held = snake;
    EXPECT_EQ(snake->getType(), "Snake");
    EXPECT_EQ(snake->coming, 11);
    EXPECT_TRUE(dynamic_cast<SnakeComingNoAttach*>(snake->getComingBehavior()));
    EXPECT_TRUE(dynamic_cast<SnakeShinpuuAttack*>(snake->getAttackBehavior()));
    EXPECT_FLOAT_EQ(snake->speed, 50.0f);
    EXPECT_FLOAT_EQ(snake->turnSpeed, 2.3561945f);
    EXPECT_EQ(snake->damage, 25);
    EXPECT_EQ(snake->scoreValue, 75);
    EXPECT_EQ(snake->parts, 8);
    // The head has neither a box nor a model: shots can only land on the links.
    EXPECT_TRUE(snake->getBoxes().empty());
    EXPECT_EQ(snake->bodyNode->getNumChildren(), 0u);
    ASSERT_EQ(snake->segments.size(), 8u);
    EXPECT_EQ(countSegmentChildren(snake), 8);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        SnakeSmall* segment = snake->segments[i].get();
        EXPECT_EQ(segment->getType(), "SnakeSmall");
        EXPECT_EQ(static_cast<const Collidable*>(segment)->getType(), "SnakeSmall");
        // A chain of leaders: the first link follows the head and each later one the link before
        // it.
        EXPECT_EQ(segment->leader, i == 0 ? static_cast<Enemy*>(snake) : snake->segments[i - 1].get());
        // The first link has no spacing and so sits on the head itself, which is what makes the
        // head's place visible.
        EXPECT_FLOAT_EQ(segment->spacing, i == 0 ? 0.0f : 8.0f);
        EXPECT_EQ(segment->getBodyNode(), segment->bankNode.get());
        EXPECT_EQ(segment->scoreValue, 5);
        EXPECT_EQ(segment->damage, 20);
        EXPECT_FLOAT_EQ(segment->speed, 60.0f);
        EXPECT_FLOAT_EQ(segment->turnSpeed, osg::PIf / 8.0f);
        // Built in a line behind the head, the first link 8 units back and the eighth 64.
        // Following later draws the first one onto the head.
        EXPECT_EQ(segment->positionNode->getPosition(), osg::Vec3d(0, 0, (i + 1) * 8.0));
        ASSERT_EQ(segment->getBoxes().size(), 1u);
        const CollisionBox* box = segment->getBoxes().front();
        EXPECT_EQ(box->group, 0x008);
        EXPECT_EQ(box->mask, 0x046);
        EXPECT_TRUE(box->response);
        // The box exists from the start but is not yet in the collision world.
        EXPECT_FALSE(box->isInWorld());
        const btVector3 half = static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin();
        // Half extents of 4 along z make each box 8 long, the same as the spacing, so in a
        // straight chain the boxes meet end to end.
        EXPECT_EQ(osg::Vec3f(half.x(), half.y(), half.z()), osg::Vec3f(2, 2, 4));
    }
}

TEST_F(SnakeTest, AResetHangsTheChainStraightDownFromTheHeadAndHidesIt)
{
    Snake* snake = arrivedSnake();
    // Half a second of weaving moves the chain out of its first shape, so the reset has something
    // to undo.
    EnemyFixture::run(snake, 0.5f);
    snake->reset();
    EXPECT_EQ(snake->getState(), kEnemyWaiting);
    EXPECT_EQ(snake->positionNode->getPosition(), osg::Vec3d());
    for (std::size_t i = 0; i < snake->segments.size(); ++i) {
        SnakeSmall* segment = snake->segments[i].get();
        // The first link is on the head and the eighth is 56 units below it. This differs from the
        // line along z in which the chain is built.
        EXPECT_EQ(segment->positionNode->getPosition(), osg::Vec3d(0, -8.0 * i, 0)) << i;
        EXPECT_EQ(segment->getState(), kEnemyWaiting);
        EXPECT_EQ(segment->hitPoints, SnakeSmall::kHitPoints);
        EXPECT_FALSE(segmentShown(segment));
    }
    snake->setPosition(1, 2, 3);
    EXPECT_EQ(snake->positionNode->getPosition(), osg::Vec3d(1, 2, 3));
    // Setting the position lays the chain out along z again: the third link is (2 + 1) * 8 = 24
    // behind the head.
    EXPECT_EQ(snake->segments[2]->positionNode->getPosition(), osg::Vec3d(1, 2, 3 + 24));
    // The reset hid the links; restore has to show them again, down to the last.
    snake->restore();
    EXPECT_TRUE(segmentShown(snake->segments.back().get()));
}

TEST_F(SnakeTest, TheWobbleTimersStartWithinTheirPeriod)
{
    // A 31-bit draw scaled for 15 bits would start them thousands of seconds into a swing.
    seedRandom(7);
    Snake* snake = fixture.place<Snake>({0, 0, -300});
    float longest = 0.0f;
    // Each pass draws nine timers, one for the head and one for each of its eight links, so the
    // limits are tried on 180 draws.
    for (int pass = 0; pass < 20; ++pass) {
        snake->reset();
        longest = std::max(longest, snake->wobbleTimer);
        for (const auto& segment : snake->segments) {
            EXPECT_GE(segment->wobbleTimer, 0.0f);
            longest = std::max(longest, segment->wobbleTimer);
        }
        EXPECT_GE(snake->wobbleTimer, 0.0f);
    }
    EXPECT_LE(longest, 0.8f);
    // Timers that were never drawn and stayed at zero would also satisfy the upper limit.
    EXPECT_GT(longest, 0.0f);
}

TEST_F(SnakeTest, TheHeadWeavesFullRunsAndSlowerTurns)
{
    // Fixed so that difficulty does not change the speed and with it the lengths expected below.
    fixture.setDifficulty(1.0f);
    Snake* snake = arrivedSnake();
    struct Run {
        int phase;
        float length;
    };
    std::vector<Run> runs;
    // Finer than kFrame: at 50 units a second a step is 0.05 units, which keeps the error at a
    // change of phase within the tolerance of 0.1.
    const float dt = 0.001f;
    // The frame limit ends the loop after five seconds even if the phase never changes.
    for (int frame = 0; frame < 5000 && runs.size() < 5; ++frame) {
        // Read before the update, so a step is added to the phase in which it began.
        const int phase = snake->motionPhase;
        const osg::Vec3d before = snake->positionNode->getPosition();
        snake->update(dt);
        const auto step = static_cast<float>((snake->positionNode->getPosition() - before).length());
        if (runs.empty() || runs.back().phase != phase)
            runs.push_back({phase, 0.0f});
        runs.back().length += step;
    }
    // The fifth run has only just begun and its length is not checked. It is needed because its
    // start is what shows that the fourth was complete.
    ASSERT_EQ(runs.size(), 5u);
    // The arrival starts a run that has lasted half a second already.
    EXPECT_EQ(runs[0].phase, SnakeBase::kStraight);
    // A full straight run is 37.5 units, 0.75 s at 50 a second. With half a second already gone,
    // 0.25 s remain, which gives 12.5.
    EXPECT_NEAR(runs[0].length, 12.5f, 0.1f);
    EXPECT_EQ(runs[1].phase, SnakeBase::kTurning);
    EXPECT_NEAR(runs[1].length, 19.2f, 0.1f);
    EXPECT_EQ(runs[2].phase, SnakeBase::kStraight);
    EXPECT_NEAR(runs[2].length, 37.5f, 0.1f);
    EXPECT_NEAR(runs[3].length, 19.2f, 0.1f);
    // Sideways only: the weaving arrival keeps the snake at its depth.
    EXPECT_NEAR(snake->positionNode->getPosition().z(), 0.0, 1e-3);
    EXPECT_EQ(snake->getState(), kEnemyComing);
}

TEST_F(SnakeTest, ALinkKeepsItsSpacingFacesItsLeaderAndTakesItsRoll)
{
    struct Case {
        osg::Vec3f leader, from;
        float spacing;
        osg::Vec3f expected;
    };
    // In the second case the link is off by (8, 8, 4), a distance of 12. Drawn in to 8 it keeps
    // two thirds of that, (16/3, 16/3, 8/3), added to the leader's position.
    const Case cases[] = {
        // 20 units away: drawn in to 8 on the same line.
        {{0, 0, 0}, {0, 12, 16}, 8.0f, {0, 4.8f, 6.4f}},
        {{5, -1, 2}, {13, 7, 6}, 8.0f, {5 + 16.0f / 3, -1 + 16.0f / 3, 2 + 8.0f / 3}},
        // Nearer than its spacing: it stays, only turning.
        {{3, 0, -2}, {3, 0, 3}, 8.0f, {3, 0, 3}},
        {{0, 0, 0}, {-3, 4, 0}, 8.0f, {-3, 4, 0}},
        // The first link sits on the head.
        {{1, 2, 3}, {1, 2, 13}, 0.0f, {1, 2, 3}},
    };
    Snake* head = fixture.place<Snake>({0, 0, -300});
    const osg::Quat roll(0.4, osg::Vec3d(0, 0, 1));
    // The roll is on the bank node and the heading on the position node, so a link can take over
    // the roll without disturbing the way it faces.
    head->bankNode->setAttitude(roll);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x() << " " << c.from.y() << " " << c.from.z());
        // A loose link with the head as its leader. It is not in the snake's own chain, so only
        // the call to follow moves it.
        osg::ref_ptr<SnakeSmall> link = new SnakeSmall(head, c.spacing);
        head->positionNode->setPosition(osg::Vec3d(c.leader));
        link->positionNode->setPosition(osg::Vec3d(c.from));
        link->follow();
        EXPECT_NEAR((osg::Vec3f(link->positionNode->getPosition()) - c.expected).length(), 0.0f, 1e-4f);
        // Measured from where the link stood before it moved. It is drawn in along this same line,
        // so the direction still holds afterwards, and in the last case it could no longer be
        // found from the final positions, which coincide.
        osg::Vec3f toLeader = c.leader - c.from;
        toLeader.normalize();
        EXPECT_NEAR((forwardOf(link->positionNode->getAttitude()) - toLeader).length(), 0.0f, 1e-4f);
        EXPECT_EQ(link->bankNode->getAttitude(), roll);
    }
}

TEST_F(SnakeTest, ALinkExactlyOnItsLeaderKeepsTheWayItFaced)
{
    Snake* head = fixture.place<Snake>({0, 0, -300});
    osg::ref_ptr<SnakeSmall> link = new SnakeSmall(head, 0.0f);
    link->positionNode->setPosition(osg::Vec3d(4, 3, 0));
    // This first call starts 5 units away, which gives a direction to turn to, and with no spacing
    // it ends exactly on the head.
    link->follow();
    const osg::Quat facing = link->positionNode->getAttitude();
    // If the link had not turned at all, the comparison below would hold without proving anything.
    ASSERT_FALSE(facing.zeroRotation());
    // The head did not move this frame: the link already sits on it.
    link->follow();
    // With no distance left there is no direction to face. Normalising the zero vector must
    // neither reset the attitude nor put a NaN into it.
    link->follow();
    EXPECT_EQ(link->positionNode->getAttitude(), facing);
    EXPECT_EQ(link->positionNode->getPosition(), osg::Vec3d());
    EXPECT_FALSE(link->positionNode->getAttitude().asVec4().isNaN());
}

TEST_F(SnakeTest, ALinkGoesOnTakingHitsOnceDestroyed)
{
    // A separate fixture with the data set, because the link's colour is read from its material
    // and the ordinary fixture has no model to supply one.
    EnemyFixture data(WorldFixture::Data::runFolder);
    auto* snake = data.place<Snake>({0, 0, -300});
    Score& tally = *data.world.world->score;
    snake->restore();
    // The boxes are switched on by hand, since this snake never starts an arrival.
    snake->setPartsCollidable(true);
    SnakeSmall* link = snake->segments[3].get();
    ASSERT_TRUE(link->getMaterial());
    const osg::Vec4 own = link->getMaterial()->getDiffuse(osg::Material::FRONT);
    const osg::Vec4 red(1, 0, 0, 1);

    // A link has 10 hit points. Two hits of 5 bring it to exactly 0, which does not yet destroy
    // it; that takes a hit that would go below 0.
    link->hit(0, 5);
    link->hit(0, 5);
    EXPECT_EQ(link->hitPoints, 0);
    EXPECT_FALSE(link->isDestroyed());
    // Not destroyed, it fades back to its own colour even at no hit points.
    link->fadeHitFlash(1.0f);
    EXPECT_EQ(link->getMaterial()->getDiffuse(osg::Material::FRONT), own);

    link->hit(0, 5);
    EXPECT_EQ(link->hitPoints, 0);
    EXPECT_TRUE(link->isDestroyed());
    // Hitting a destroyed link still adds to the tally of hits, four in all, while its hit points
    // stay at 0 and do not turn negative.
    link->hit(1, 35);
    EXPECT_EQ(tally.hits, 4);
    EXPECT_EQ(link->hitPoints, 0);
    // The same fade that gave the link back its own colour above must now leave it red, which
    // marks it as destroyed for as long as the snake lives.
    link->fadeHitFlash(1.0f);
    EXPECT_EQ(link->getMaterial()->getDiffuse(osg::Material::FRONT), red);
    EXPECT_EQ(link->getMaterial()->getEmission(osg::Material::BACK), red);
    // Still there and hittable; nothing is scored before the chain bursts.
    EXPECT_EQ(link->getState(), kEnemyWaiting);
    EXPECT_TRUE(segmentShown(link));
    EXPECT_TRUE(link->getBoxes().front()->isInWorld());
    EXPECT_EQ(tally.points, 0);
    EXPECT_EQ(tally.kills, 0);
}

TEST_F(SnakeTest, TheChainBurstsOneLinkAFrameAndDropsOneStarAhead)
{
    Snake* snake = arrivedSnake();
    EnemyFixture::run(snake, 0.3f);
    // 11 is one more than a link's hit points, so a single hit destroys it.
    for (const auto& segment : snake->segments)
        segment->hit(0, 11);
    // The links alone do not change the head's state; it finds out in its next update.
    ASSERT_EQ(snake->getState(), kEnemyComing);

    snake->update(kFrame);
    EXPECT_EQ(snake->getState(), kEnemyDying);
    // Where the head is in the frame it finds its links all destroyed.
    const osg::Vec3f head = worldPosition(snake->bodyNode.get());
    const std::vector<Collectible*> stars = droppedStars(world());
    ASSERT_EQ(stars.size(), 1u);
    const osg::Vec3f star(stars.front()->getMatrix().getTrans());
    // The star is dropped 100 units ahead of the head, towards negative z, with x held between -20
    // and 20 so that a head far to the side does not put it out of reach there.
    EXPECT_FLOAT_EQ(star.z(), head.z() - 100.0f);
    EXPECT_FLOAT_EQ(star.x(), std::clamp(head.x(), -20.0f, 20.0f));
    // The frame in which the snake starts dying drops the star but bursts no link yet.
    EXPECT_EQ(activeFlashes(world()), 0);

    const std::size_t count = snake->segments.size();
    for (std::size_t frame = 1; frame <= count; ++frame) {
        SCOPED_TRACE(frame);
        snake->update(kFrame);
        // After frame n the first n links have burst and the rest still wait: with n = 3, links 0
        // to 2.
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(snake->segments[i]->getState(), i < frame ? kEnemyExploded : kEnemyWaiting) << i;
        // Only every other link gets a flash, beginning with the first: 1 after one frame, still 1
        // after two, 2 after three and 4 after all eight.
        EXPECT_EQ(activeFlashes(world()), static_cast<int>((frame + 1) / 2));
        EXPECT_EQ(score().points, static_cast<int>(5 * frame));
        // The head ends in the same frame as its last link, with no extra step in between.
        EXPECT_EQ(snake->getState(), frame < count ? kEnemyDying : kEnemyExploded);
    }
    // 40 points, from the links alone. The head's own score value of 75 is not added.
    EXPECT_EQ(score().points, 8 * 5);
    EXPECT_EQ(score().kills, 8);
    // A link that bursts without a flash leaves its death position at zero, as the second one
    // does.
    EXPECT_EQ(snake->segments[1]->deathPosition, osg::Vec3f());
    EXPECT_NE(snake->segments[0]->deathPosition, osg::Vec3f());
    for (const auto& segment : snake->segments)
        EXPECT_FALSE(segmentShown(segment.get()));

    // Goes on after the end to make sure that nothing is dropped or scored a second time.
    EnemyFixture::run(snake, 0.5f);
    EXPECT_EQ(droppedStars(world()).size(), 1u);
    EXPECT_EQ(score().points, 8 * 5);
    EXPECT_EQ(snake->getState(), kEnemyExploded);
}

TEST_F(SnakeTest, TheDeathStepsStopAtTheLastLink)
{
    // Back in its death step after the last burst: nothing left to burst.
    Snake* snake = arrivedSnake();
    for (const auto& segment : snake->segments)
        segment->hit(0, 11);
    // Twenty frames are more than enough: one to start dying and eight for the links.
    EnemyFixture::run(snake, 0.2f);
    ASSERT_EQ(snake->getState(), kEnemyExploded);
    // Forces one more death step when each link has already burst. It must find the end of the
    // chain, go straight back to exploded and not count another kill.
    snake->setState(kEnemyDying);
    snake->update(kFrame);
    EXPECT_EQ(snake->getState(), kEnemyExploded);
    EXPECT_EQ(score().kills, 8);

    // A snake whose links are gone counts as destroyed and ends without a burst.
    Snake* bare = arrivedSnake();
    bare->removeParts();
    EXPECT_EQ(countSegmentChildren(bare), 0);
    // With no links left, "all destroyed" holds at once, so the first update starts the death. The
    // second finds nothing to burst and ends it.
    bare->update(kFrame);
    EXPECT_EQ(bare->getState(), kEnemyDying);
    bare->update(kFrame);
    EXPECT_EQ(bare->getState(), kEnemyExploded);
    EXPECT_EQ(score().kills, 8);
}

TEST_F(SnakeTest, AWeavingSnakeIsPassedOnceItsWholeChainIsBehind)
{
    // The weaving arrival never ends: the snake is passed while still arriving.
    Snake* snake = arrivedSnake();
    EnemyFixture::run(snake, 0.5f);
    const float head = worldPosition(snake->bodyNode.get()).z();
    // The limits below are worked out from the head's depth, so it has to be where the snake was
    // placed, unmoved by the weaving.
    ASSERT_NEAR(head, -300.0f, 1e-3f);
    // 8 links 8 apart, and 50 beyond them.
    fixture.movePlayerTo(head - 114.0f + 0.5f);
    // 8 * 8 + 50 = 114 units beyond the head is the limit. The player stops half a unit short of
    // it, then goes half a unit past.
    snake->update(kFrame);
    EXPECT_EQ(snake->getState(), kEnemyComing);
    fixture.movePlayerTo(head - 114.0f - 0.5f);
    snake->update(kFrame);
    EXPECT_EQ(snake->getState(), kEnemyPassed);
    for (const auto& segment : snake->segments)
        EXPECT_FALSE(segmentShown(segment.get()));
    // Passed, the snake has to leave nothing behind, neither visible links nor boxes.
    EXPECT_FALSE(anySegmentBoxOn(snake));
}

TEST_F(SnakeTest, AFlyingInSnakeSwitchesItsBoxesOffWhenPassed)
{
    Snake* snake = arrivedSnake(1);
    // The limit of ten seconds keeps a snake that never finishes arriving from hanging the test.
    for (int frame = 0; frame < 1000 && snake->getState() == kEnemyComing; ++frame)
        snake->update(kFrame);
    ASSERT_EQ(snake->getState(), kEnemyAttacking);
    // The boxes must be on beforehand, or finding them off after the snake is passed would prove
    // nothing.
    EXPECT_TRUE(everySegmentBoxOn(snake));
    // Riding with the player: 200 units behind it.
    snake->positionNode->setPosition(osg::Vec3d(0, 0, 200));
    snake->update(kFrame);
    EXPECT_EQ(snake->getState(), kEnemyPassed);
    EXPECT_FALSE(anySegmentBoxOn(snake));
    EXPECT_FALSE(segmentShown(snake->segments.front().get()));
}

TEST_F(SnakeTest, ComingTypeEightKeepsTheWeavingArrival)
{
    Snake* snake = fixture.place<Snake>({0, 0, -300});
    ComingBehavior* arrival = snake->getComingBehavior();
    snake->setComing(8);
    // Type 8 is not taken over: the type stays at 11 and even the behaviour object is the same
    // one, not a new one of its kind.
    EXPECT_EQ(snake->coming, 11);
    EXPECT_EQ(snake->getComingBehavior(), arrival);
    EXPECT_TRUE(dynamic_cast<SnakeComingNoAttach*>(arrival));
    struct Case {
        int type;
        bool weaves;
    };
    // 9 and 13 lie just outside the range of 10 to 12 and so show where weaving starts and ends.
    for (const Case c : {Case{10, true}, Case{12, true}, Case{0, false}, Case{9, false}, Case{13, false}}) {
        snake->setComing(c.type);
        EXPECT_EQ(snake->coming, c.type);
        EXPECT_EQ(dynamic_cast<SnakeComingNoAttach*>(snake->getComingBehavior()) != nullptr, c.weaves) << c.type;
        EXPECT_EQ(dynamic_cast<SnakeComing*>(snake->getComingBehavior()) != nullptr, !c.weaves) << c.type;
    }
}

TEST_F(SnakeTest, AWeavingSnakeAppearsAsThePlayerReachesItsDistance)
{
    // Types 10 to 12 wait for the player itself; others come in early by their flight time.
    Snake* weaving = fixture.place<Snake>({0, 0, -300});
    // Both snakes stand at the same place and differ only in coming type, so any difference in
    // when they appear comes from that.
    Snake* flying = fixture.place<Snake>({0, 0, -300});
    flying->setComing(1);
    fixture.movePlayerTo(-199.0f);
    EXPECT_FALSE(weaving->shouldAppear());
    EXPECT_TRUE(flying->shouldAppear());
    // 100 units at 50 a second take 2 s: 200 units of the player's flight.
    fixture.movePlayerTo(1.0f);
    // The flying snake's limit is 200 units earlier than -200, at 0. The player at 1 has not
    // reached it.
    EXPECT_FALSE(flying->shouldAppear());
    fixture.movePlayerTo(-200.0f);
    EXPECT_TRUE(weaving->shouldAppear());
}

TEST_F(SnakeTest, AWeavingSnakeCannotBeHit)
{
    Snake* snake = arrivedSnake();
    // Checked in every frame for three seconds, so a box switched on only for a moment is noticed
    // too.
    for (int frame = 0; frame < 300; ++frame) {
        snake->update(kFrame);
        ASSERT_FALSE(anySegmentBoxOn(snake)) << frame;
    }
    // The snake is in plain view all the while; only its boxes are missing.
    EXPECT_TRUE(segmentShown(snake->segments.front().get()));
}

TEST_F(SnakeTest, AShotHitsALinkOfASnakeThatFliesIn)
{
    Snake* snake = arrivedSnake(1);
    ASSERT_TRUE(everySegmentBoxOn(snake));
    SnakeSmall* link = snake->segments[4].get();
    const osg::Vec3f at = worldPosition(link->bankNode.get());
    // A box of group 0x004, one of the bits in the links' mask 0x046, carrying a damage of 5.
    ShipSideBox laser(world()->collision, "laser", 0x004, 5);
    laser.box->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x(), at.y(), at.z())));
    laser.enableBoxes();
    // The hit is only found here, when the collision world is updated with both boxes in place.
    world()->collision->update(kFrame);
    EXPECT_EQ(link->hitPoints, 5);
    EXPECT_EQ(score().hits, 1);
    // Only the link that was aimed at loses hit points, 10 - 5 = 5; the first link keeps all of
    // its own.
    EXPECT_EQ(snake->segments[0]->hitPoints, SnakeSmall::kHitPoints);
}

TEST_F(SnakeTest, FrameByFrameALinksBoxIsMetWhereTheLinkFliesNotWhereItWas)
{
    Snake* snake = arrivedSnake(1);
    const SnakeSmall* link = snake->segments[4].get();
    const CollisionBox* box = link->getBoxes().front();
    BoxProbe probe(world()->collision);
    std::vector<osg::Vec3f> centres;
    int leftBehind = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        SCOPED_TRACE(frame);
        // The player flies on at 100 units a second, one unit a frame, from -201 in the first
        // frame to -500 in the last, while the snake moves as well.
        fixture.movePlayerTo(-200.0f - 100.0f * kFrame * static_cast<float>(frame));
        snake->update(kFrame);
        ASSERT_TRUE(box->isInWorld());
        centres.push_back(libraryWorldPoint(link->bankNode.get()));
        // The box has to be at the link's place in this same frame, not one frame late.
        EXPECT_LT((boxOrigin(box) - centres.back()).length(), 1e-3f);
        EXPECT_TRUE(probe.touches(box, centres.back()));
        // A fifth of a second back, unless it has not gone clear of the place since.
        if (centres.size() > 20 && (centres.back() - centres[centres.size() - 21]).length() > 10.0f) {
            // 20 frames back in the list. A corner of the box is just under 4.9 units from its
            // centre, so a place more than 10 units away lies well outside it.
            EXPECT_FALSE(probe.touches(box, centres[centres.size() - 21]));
            ++leftBehind;
        }
    }
    // The check above is skipped while the link is still near its old place, so this makes sure
    // that it ran often enough to count.
    EXPECT_GT(leftBehind, 100);
}

TEST_F(SnakeTest, ItsRecordAndYamlCarryTheNumberOfLinks)
{
    // Five links and not the default of eight, so a reader that ignored the number would build a
    // longer chain.
    osg::ref_ptr<Snake> written = new Snake(fixture.level.get(), osg::Matrixd::translate(4, -3, -900), 5);
    written->setComing(2);
    written->distance = 140;
    auto* read = dynamic_cast<Snake*>(fixture.readBack(written.get()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->parts, 5);
    EXPECT_EQ(read->segments.size(), 5u);
    EXPECT_EQ(countSegmentChildren(read), 5);
    EXPECT_EQ(read->coming, 2);
    EXPECT_TRUE(dynamic_cast<SnakeComing*>(read->getComingBehavior()));
    EXPECT_EQ(read->distance, 140);
    EXPECT_EQ(osg::Vec3f(read->getMatrix().getTrans()), osg::Vec3f(4, -3, -900));
    // The leader must be a link of the new chain and not one of the snake that was written.
    EXPECT_EQ(read->segments[1]->leader, read->segments[0].get());
    // The fifth link is 5 * 8 = 40 behind the head.
    EXPECT_EQ(read->segments.back()->positionNode->getPosition(), osg::Vec3d(0, 0, 40));

    osg::ref_ptr<Obj> fromYaml = fixture.readYamlBack(written.get());
    EXPECT_EQ(static_cast<Snake*>(fromYaml.get())->segments.size(), 5u);

    osg::ref_ptr<Obj> copy = written->clone();
    EXPECT_EQ(static_cast<Snake*>(copy.get())->segments.size(), 5u);
}

TEST_F(SnakeTest, ASegmentCountOutOfRangeIsClampedWithOneWarning)
{
    struct Case {
        int asked, built;
    };
    // The number built is kept between 1 and kMaxParts: 33 becomes 32, and both 0 and -3 become 1.
    // 32 and 1 are in range and must pass without a warning.
    const Case cases[] = {{5000, SnakeBase::kMaxParts}, {33, 32}, {32, 32}, {1, 1}, {0, 1}, {-3, 1}};
    for (const std::string type : {"Snake", "Hebi"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << type << " " << c.asked);
            osg::ref_ptr<Obj> obj = fixture.level->createObject(type);
            // Starts after the object is created, so only what readYaml writes is looked at.
            testing::internal::CaptureStderr();
            obj->readYaml(YAML::Load("{parts: " + std::to_string(c.asked) +
                                     ", position: [0, 0, -100], orientation: [0, 0, 0, 1], scale: [1, 1, 1]}"));
            const std::string errors = testing::internal::GetCapturedStderr();
            auto* head = dynamic_cast<SnakeBase*>(obj.get());
            ASSERT_TRUE(head);
            // Beside the head's own position node.
            EXPECT_EQ(head->placementNode->getNumChildren(), static_cast<unsigned int>(c.built + 1));
            // The stored number is corrected as well, so it agrees with the links that were built.
            EXPECT_EQ(head->parts, c.built);
            // Without the data set every segment also reports its missing model.
            std::istringstream lines(errors);
            // Counts only lines that begin with the type's own createParts prefix, such as
            // "Snake::createParts : ". Exactly one is expected however far out of range the number
            // was.
            int warnings = 0;
            for (std::string line; std::getline(lines, line);)
                warnings += line.rfind(type + "::createParts : ", 0) == 0 ? 1 : 0;
            EXPECT_EQ(warnings, c.asked == c.built ? 0 : 1) << errors;
        }
    }
}

}  // namespace
