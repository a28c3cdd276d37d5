/*
 * Flies a snake head in from an edge point or from ahead, weaving on the way. start places the
 * head, aims it at its own column distance ahead and begins a straight run; update then leaves the
 * motion to SnakeBase::moveHead. phase links the calls: start sets it to kArriving and update to
 * kDone once z drops below -distance.
 */
#include "enemies/snake/snake_coming.h"

#include <osg/Math>

#include "enemies/snake/snake_base.h"
#include "enemies/steering.h"

namespace {

constexpr int kStraightAhead = 9;
constexpr int kFromBelowAhead = 10;
constexpr float kFirstRunElapsed = 0.5f;

}  // namespace

osg::Vec3f SnakeComing::startOffset(int type, const osg::Vec3f& own, int distance)
{
    const float d = static_cast<float>(distance);
    switch (type) {
    case 0: return {-50.0f, 30.0f, 0.0f};
    case 1: return {0.0f, 30.0f, 0.0f};
    case 2: return {50.0f, 30.0f, 0.0f};
    case 3: return {-50.0f, 0.0f, 0.0f};
    case 4: return {50.0f, 0.0f, 0.0f};
    case 5: return {-50.0f, -30.0f, 0.0f};
    case 6: return {0.0f, -30.0f, -20.0f};
    case 7: return {50.0f, -30.0f, 0.0f};
    case kStraightAhead: return {own.x(), own.y(), -2.0f * d};
    case kFromBelowAhead: return {own.x(), own.y() - 50.0f, -d};
    default: return {};
    }
}

void SnakeComing::start(Enemy* enemy)
{
    auto* snake = dynamic_cast<SnakeBase*>(enemy);
    if (!snake)
        return;
    snake->attach();
    snake->setVisible(true);
    snake->enableBoxes();
    const osg::Vec3f own(snake->getMatrix().getTrans());
    const float ahead = -static_cast<float>(snake->distance);
    const osg::Vec3f begin = snake->formationOffset + startOffset(snake->coming, own, snake->distance);
    snake->placementNode->setPosition(-osg::Vec3d(own));
    snake->setPosition(begin.x(), begin.y(), begin.z());
    if (snake->coming == kStraightAhead) {
        snake->headingNode->setAttitude(osg::Quat(osg::PI, osg::Vec3d(0.0, 1.0, 0.0)));
        snake->pitchBase = osg::Quat();
    } else {
        // Read first because facing leaves its argument untouched when the direction has no
        // horizontal part; the head then keeps its heading.
        osg::Quat heading = snake->headingNode->getAttitude();
        // With own at the origin, no formation offset, type 0 and distance 100 the direction is
        // (50, 0, -100), so the yaw is atan2(-50, 100), about -0.46, wrapped to 5.82.
        facing(osg::Vec3f(own.x() - begin.x(), 0.0f, ahead - begin.z()), heading);
        snake->headingNode->setAttitude(heading);
        turningOnto(osg::Vec3f(0.0f, own.y() - begin.y(), ahead - begin.z()), snake->pitchBase);
    }
    snake->tilt = osg::Quat(osg::PIf / 12.0f, osg::Vec3d(1.0, 0.0, 0.0));
    snake->pitchNode->setAttitude(snake->tilt * snake->pitchBase);
    snake->setPartsCollidable(true);
    // A straight run ends past 0.75 seconds, so starting at 0.5 brings the first swing after about
    // 0.25.
    snake->startRun(kFirstRunElapsed);
    phase = kArriving;
}

void SnakeComing::update(Enemy* enemy, float dt)
{
    auto* snake = dynamic_cast<SnakeBase*>(enemy);
    if (!snake)
        return;
    snake->moveHead(dt);
    if (snake->getPosition().z() < -static_cast<float>(snake->distance))
        phase = kDone;
}

bool SnakeComing::isDone()
{
    return phase == kDone;
}
