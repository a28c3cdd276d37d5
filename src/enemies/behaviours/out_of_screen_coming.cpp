/*
 * Moves the enemy along one eased tween from a start chosen by its coming type to its place, while
 * a second tween turns its heading near the end. start places the enemy and derives the flight
 * time; update moves it and begins the turn once little enough time remains. The end of the move
 * alone decides when the arrival is done.
 */
#include "enemies/behaviours/out_of_screen_coming.h"

#include <osg/Math>

#include "enemies/enemy.h"
#include "enemies/steering.h"

namespace {

enum Phase : int { kFlying = 0, kTurning = 1 };
constexpr int kStraightAhead = 9;

}  // namespace

osg::Vec3f OutOfScreenComing::startOffset(int type, const osg::Vec3f& own, int distance)
{
    switch (type) {
    case 0: return {-60.0f, 40.0f, 10.0f};
    case 1: return {0.0f, 40.0f, 10.0f};
    case 2: return {60.0f, 40.0f, 10.0f};
    case 3: return {-60.0f, 0.0f, 10.0f};
    case 4: return {60.0f, 0.0f, 10.0f};
    case 5: return {-60.0f, -40.0f, 10.0f};
    case 6: return {0.0f, -40.0f, 10.0f};
    case 7: return {60.0f, -40.0f, 10.0f};
    // Starts twice as far ahead as the goal: with distance 50 the flight runs from z -100 to -50,
    // before any formation offset.
    case kStraightAhead: return {own.x(), own.y(), -2.0f * static_cast<float>(distance)};
    default: return {};
    }
}

void OutOfScreenComing::start(Enemy* enemy)
{
    enemy->attach();
    enemy->setVisible(true);
    enemy->enableBoxes();
    const osg::Vec3f own(enemy->getMatrix().getTrans());
    const osg::Vec3f end(own.x(), own.y(), -static_cast<float>(enemy->distance));
    const osg::Vec3f begin = enemy->formationOffset + startOffset(enemy->coming, own, enemy->distance);
    // Cancels the translation in the enemy's own matrix, which is why the end point carries its x
    // and y instead.
    enemy->placementNode->setPosition(-osg::Vec3d(own));
    enemy->setPosition(begin.x(), begin.y(), begin.z());
    // The duration follows from the speed: 100 units at speed 50 take 2 s.
    moveTween.start(begin, end, (end - begin).length() / enemy->getSpeed(), Interpolator<osg::Vec3f>::kSmooth);
    osg::Quat heading = enemy->headingNode->getAttitude();
    // Type 9 flies toward the player and so faces them from the start; the others face along their
    // flight, level because y is left out.
    if (enemy->coming == kStraightAhead)
        heading = osg::Quat(osg::PI, osg::Vec3d(0.0, 1.0, 0.0));
    else
        facing(osg::Vec3f(end.x() - begin.x(), 0.0f, end.z() - begin.z()), heading);
    enemy->headingNode->setAttitude(heading);
    phase = kFlying;
}

void OutOfScreenComing::update(Enemy* enemy, float dt)
{
    moveTween.update(dt);
    enemy->positionNode->setPosition(osg::Vec3d(moveTween.current));
    if (phase == kFlying) {
        const float remaining = moveTween.duration - moveTween.elapsed;
        // At factor 1.5 the turn begins with less than 1 s left. It gets exactly the remaining
        // time, so it ends together with the move.
        if (kTurnSeconds / enemy->getSpeedFactor() > remaining) {
            turnTween.start(enemy->headingNode->getAttitude(), osg::Quat(osg::PI, osg::Vec3d(0.0, 1.0, 0.0)),
                            remaining, Interpolator<osg::Quat>::kLinear);
            phase = kTurning;
        }
    } else if (phase == kTurning) {
        turnTween.update(dt);
        enemy->headingNode->setAttitude(turnTween.current);
    }
}

bool OutOfScreenComing::isDone()
{
    return moveTween.finished;
}
