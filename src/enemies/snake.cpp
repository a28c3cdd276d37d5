/*
 * Drives a chain of links behind a head and takes it from waiting to its end. Each update lets the
 * behaviours move the head, checks for passing, then steps the links from the head backwards. Once
 * all links report destroyed, the state becomes kEnemyDying and each later update bursts one link
 * until kEnemyExploded. The links are held both in segments and as children of placementNode, so
 * both must change together.
 */
#include "enemies/snake.h"

#include <algorithm>
#include <iostream>

#include <osg/Math>

#include "enemies/snake_coming.h"
#include "enemies/snake_coming_no_attach.h"
#include "enemies/snake_shinpuu_attack.h"
#include "world/collectible_pool.h"
#include "world/world.h"
#include "world/world_matrix.h"

namespace {

// A request for this type changes nothing in setComing.
constexpr int kKeepArrival = 8;
constexpr int kWeavingArrival = 11;

// Coming types whose snake starts weaving where it stands, without flying in.
bool weavesWhereItStands(int type)
{
    return type >= 10 && type <= 12;
}

}  // namespace

Snake::Snake(Level* level, osg::Matrixd matrix, int partCount) : SnakeBase(level, matrix)
{
    // Must be set before buildModel, whose createParts reads it.
    parts = partCount;
    buildModel();
}

void Snake::buildModel()
{
    // Comes first because createParts hangs the links under placementNode.
    buildFlightNodes(false);
    // Has to match the behaviour set next: 11 lies in the weaving range, so shouldAppear waits for
    // the arrival point itself.
    coming = kWeavingArrival;
    setComingBehavior(new SnakeComingNoAttach);
    setAttackBehavior(new SnakeShinpuuAttack);
    turnSpeed = 3.0f * osg::PIf / 4.0f;
    speed = 50.0f;
    damage = 25;
    scoreValue = 75;
    createParts();
}

Obj* Snake::clone()
{
    // parts already holds the clamped count, so the copy has as many links and prints no second
    // warning.
    return new Snake(level, getMatrix(), parts);
}

void Snake::createParts()
{
    // A damaged record must neither build thousands of links nor a snake without any.
    const int count = std::clamp(parts, 1, kMaxParts);
    if (count != parts) {
        std::cerr << "Snake::createParts : " << parts << " segments asked for, " << count << " built"
                  << std::endl;
        // Written back so that parts agrees with the chain built: 0 becomes 1.
        parts = count;
    }
    segments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The first link follows the snake itself with no gap, each later one the link before it.
        // The cast gives both branches a common pointer type.
        Enemy* leader = i == 0 ? static_cast<Enemy*>(this) : segments.back().get();
        osg::ref_ptr<SnakeSmall> segment = new SnakeSmall(leader, i == 0 ? 0.0f : spacing);
        segments.push_back(segment);
        placementNode->addChild(segment);
    }
    lineUpSegments(osg::Vec3d());
}

void Snake::removeParts()
{
    segments.clear();
    // Clearing the vector drops only its references; the scene still holds the links. Counting
    // down keeps the indices still to visit valid after a removal, and other children stay.
    for (unsigned int i = placementNode->getNumChildren(); i-- > 0;)
        if (dynamic_cast<SnakeSmall*>(placementNode->getChild(i)))
            placementNode->removeChild(i);
}

void Snake::lineUpSegments(const osg::Vec3d& head)
{
    // Even the first link stands off the head: with a spacing of 8 and the head at z 0 they lie at
    // 8, 16, 24.
    for (std::size_t i = 0; i < segments.size(); ++i)
        segments[i]->positionNode->setPosition(head + osg::Vec3d(0.0, 0.0, (i + 1.0) * spacing));
}

void Snake::setPosition(float x, float y, float z)
{
    const osg::Vec3d head(x, y, z);
    positionNode->setPosition(head);
    lineUpSegments(head);
}

void Snake::reset()
{
    // The head's place and attitudes are cleared before the links are reset, because those take
    // their place from their leaders.
    placementNode->setPosition(osg::Vec3d());
    positionNode->setPosition(osg::Vec3d());
    hitPoints = kHitPoints;
    state = kEnemyWaiting;
    pitchBase = osg::Quat();
    tilt = osg::Quat();
    tiltTween.active = false;
    motionPhase = kStraight;
    phaseTimer = 0.0f;
    pendingDamage = 0;
    aimedAt = false;
    restartWobble();
    headingNode->setAttitude(osg::Quat());
    bankNode->setAttitude(osg::Quat());
    pitchNode->setAttitude(osg::Quat());
    bodyNode->setAttitude(osg::Quat());
    detach();
    setVisible(false);
    // In order: each link hangs below its leader's fresh place.
    for (const osg::ref_ptr<SnakeSmall>& segment : segments)
        segment->reset();
}

void Snake::restore()
{
    reset();
    for (const osg::ref_ptr<SnakeSmall>& segment : segments)
        segment->restore();
    // Must come last, as reset hides the links.
    setVisible(true);
}

// Acts on the links alone; no node of the head is switched.
void Snake::setVisible(bool on)
{
    for (const osg::ref_ptr<SnakeSmall>& segment : segments)
        segment->setVisible(on);
}

void Snake::removeFromScene()
{
    Enemy::removeFromScene();
    for (const osg::ref_ptr<SnakeSmall>& segment : segments)
        segment->removeFromScene();
}

void Snake::setPartsCollidable(bool on)
{
    for (const osg::ref_ptr<SnakeSmall>& segment : segments) {
        if (on)
            segment->enableBoxes();
        else
            segment->disableBoxes();
    }
}

void Snake::setComing(int type)
{
    if (type == kKeepArrival)
        return;
    if (weavesWhereItStands(type))
        setComingBehavior(new SnakeComingNoAttach);
    else
        setComingBehavior(new SnakeComing);
    // Stored along with the new behaviour because shouldAppear picks its timing by it.
    coming = type;
}

bool Snake::shouldAppear()
{
    // A finished snake skips the distance test.
    if (state == kEnemyExploded || state == kEnemyPassed)
        return true;
    const float time = timeToArrivalPoint();
    if (weavesWhereItStands(coming))
        return !(time > 0.0f);
    // Appears early enough to fly the distance: 100 units at speed 50 mean 2 seconds ahead.
    return !(time - static_cast<float>(distance) / getSpeed() > 0.0f);
}

void Snake::checkPassed()
{
    // The chain's length widens the margin, so the last link is behind too: 8 links at a spacing
    // of 8 add 64.
    leaveWhenBehind(static_cast<float>(segments.size()) * spacing + kPassedDistance);
    // The links are no longer updated: their boxes must not linger in the collision world.
    if (state == kEnemyPassed)
        setPartsCollidable(false);
}

void Snake::update(float dt)
{
    if (!shouldAppear())
        return;
    // A dying snake no longer moves or checks for passing; it only bursts links.
    if (state == kEnemyDying) {
        burstNextSegment();
        return;
    }
    runBehaviours(dt);
    // Also while arriving: the arrival that weaves where the snake stands never ends.
    if (state == kEnemyComing || state == kEnemyAttacking || state == kEnemyLeaving)
        checkPassed();
    // Stops here if the state has just changed, so that links whose boxes were switched off are
    // not updated again.
    if (state == kEnemyExploded || state == kEnemyPassed)
        return;
    bool anyLeft = false;
    for (const osg::ref_ptr<SnakeSmall>& segment : segments) {
        // Updated before it is asked, so a link destroyed in this frame already counts, and every
        // link is stepped even after one survivor is found.
        segment->update(dt);
        anyLeft = anyLeft || !segment->isDestroyed();
    }
    if (!anyLeft)
        startDying();
}

void Snake::startDying()
{
    // Bursting starts at the first link on the next update.
    deathCursor = 0;
    setState(kEnemyDying);
    deathCount = 0;
    // Out of the scene there is nowhere to drop it.
    osg::Matrix body;
    if (visibleWorldMatrix(bodyNode.get(), body))
        world->collectibles->spawnRandom(osg::Vec3f(body.getTrans()) - osg::Vec3f(0.0f, 0.0f, kPrizeAhead));
}

void Snake::burstNextSegment()
{
    if (deathCursor < segments.size()) {
        segments[deathCursor]->explode(deathCount % 2 == 0);
        ++deathCursor;
        ++deathCount;
    }
    // Tested after the burst, so the last link and the final state fall in the same update: 8
    // links take 8 updates.
    if (deathCursor >= segments.size())
        setState(kEnemyExploded);
}

std::string Snake::getType()
{
    return "Snake";
}
