/*
 * Runs a snake whose head is moved by behaviours and whose links follow in order, using SnakeBase
 * for building, lining up and timing. update moves the head first, then the links against one
 * shared look at the placement node. When no link is left it drops a prize and enters kEnemyDying,
 * after which each update bursts one link. Reset and restore also treat the head before the links.
 */
#include "enemies/snake/snake.h"

#include <osg/Math>

#include "enemies/snake/snake_coming.h"
#include "enemies/snake/snake_coming_no_attach.h"
#include "enemies/snake/snake_shinpuu_attack.h"
#include "world/collision/world_look.h"
#include "world/collision/world_matrix.h"
#include "world/stars/collectible_pool.h"
#include "world/world.h"

namespace {

constexpr int kKeepArrival = 8;
constexpr int kWeavingArrival = 11;

}  // namespace

Snake::Snake(Level* level, osg::Matrixd matrix, int partCount) : SnakeBase(level, matrix)
{
    // createParts, reached through buildModel, needs the count.
    parts = partCount;
    buildModel();
}

void Snake::buildModel()
{
    // The flight nodes must exist before createParts attaches the chain.
    buildFlightNodes(false);
    // Kept in step with the behaviour below, since the appearing time depends on this type.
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
    return new Snake(level, getMatrix(), parts);
}

void Snake::createParts()
{
    buildSegments(segments, spacing, [this](Enemy* leader, int i, int) {
        // Link 0 keeps no gap to its leader; the others keep the spacing.
        return new SnakeSmall(leader, i == 0 ? 0.0f : spacing);
    });
}

void Snake::removeParts()
{
    dropSegments(segments);
}

void Snake::setPosition(float x, float y, float z)
{
    const osg::Vec3d head(x, y, z);
    positionNode->setPosition(head);
    // Moves the links at once, so the chain does not trail from its old place.
    lineUp(segments, head, spacing);
}

void Snake::reset()
{
    resetHead(kHitPoints);
    // In order: each link hangs below its leader's fresh place.
    for (const osg::ref_ptr<SnakeSmall>& segment : segments)
        segment->reset();
}

void Snake::restore()
{
    reset();
    // Runs after the full reset, so each link is restored from its starting state.
    for (const osg::ref_ptr<SnakeSmall>& segment : segments)
        segment->restore();
    setVisible(true);
}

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
    switchSegmentBoxes(segments, on);
}

void Snake::setComing(int type)
{
    // Leaves both the behaviour and the stored type as they were.
    if (type == kKeepArrival)
        return;
    if (weavesWhereItStands(type))
        setComingBehavior(new SnakeComingNoAttach);
    else
        setComingBehavior(new SnakeComing);
    // Set last, once the behaviour fits the type; shouldAppear reads it.
    coming = type;
}

void Snake::checkPassed()
{
    // With 8 links at a spacing of 8, the head must be 64 units further behind than
    // kPassedDistance alone.
    leaveWhenBehind(static_cast<float>(segments.size()) * spacing + kPassedDistance);
    // The links are no longer updated: their boxes must not linger in the collision world.
    if (state == kEnemyPassed)
        setPartsCollidable(false);
}

void Snake::update(float dt)
{
    if (!shouldAppear())
        return;
    // Tested before the behaviours, so a dying head stays where it is.
    if (state == kEnemyDying) {
        burstNextSegment();
        return;
    }
    runBehaviours(dt);
    // Also while arriving: the arrival that weaves where the snake stands never ends.
    if (state == kEnemyComing || state == kEnemyAttacking || state == kEnemyLeaving)
        checkPassed();
    // A snake that has just passed must not step its links, whose boxes are now off.
    if (state == kEnemyExploded || state == kEnemyPassed)
        return;
    // The links move below the placement node only, which the behaviours have placed: one
    // look at it serves them all.
    const WorldLook placement(placementNode.get());
    bool anyLeft = false;
    for (const osg::ref_ptr<SnakeSmall>& segment : segments) {
        // The step comes before the question, so a link lost in this frame is not counted as left.
        segment->update(dt, placement);
        anyLeft = anyLeft || !segment->isDestroyed();
    }
    if (!anyLeft)
        startDying();
}

void Snake::startDying()
{
    deathCursor = 0;
    // The links do not burst yet; that begins with the next update.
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
        // Links 0, 2, 4 and so on pass true.
        segments[deathCursor]->explode(deathCount % 2 == 0);
        ++deathCursor;
        ++deathCount;
    }
    // Checked in the same call as the last burst, so no extra update is spent.
    if (deathCursor >= segments.size())
        setState(kEnemyExploded);
}

std::string Snake::getType()
{
    return "Snake";
}
