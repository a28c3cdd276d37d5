/*
 * Shows a snake head where it stands, points it sideways or upward and lets SnakeBase::moveHead
 * weave it from there.
 */
#include "enemies/snake/snake_coming_no_attach.h"

#include <osg/Math>

#include "enemies/snake/snake_base.h"
#include "enemies/snake/snake_coming.h"

namespace {

constexpr int kRightward = 11;
constexpr int kLeftward = 12;
constexpr float kFirstRunElapsed = 0.5f;

}  // namespace

void SnakeComingNoAttach::start(Enemy* enemy)
{
    auto* snake = dynamic_cast<SnakeBase*>(enemy);
    if (!snake)
        return;
    snake->setVisible(true);
    snake->enableBoxes();
    const osg::Vec3d yAxis(0.0, 1.0, 0.0);
    const osg::Vec3d xAxis(1.0, 0.0, 0.0);
    // Turning the forward axis (0, 0, -1) by -90 degrees about y gives +x, by +90 degrees -x.
    if (snake->coming == kLeftward)
        snake->headingNode->setAttitude(osg::Quat(-osg::PI_2, yAxis));
    else
        snake->headingNode->setAttitude(osg::Quat(osg::PI_2, yAxis));
    // A pitch of 90 degrees turns the forward axis to +y, which a heading about y cannot change;
    // the heading then only picks the plane in which the tilt weaves.
    if (snake->coming == kRightward || snake->coming == kLeftward)
        snake->pitchBase = osg::Quat();
    else
        snake->pitchBase = osg::Quat(osg::PI_2, xAxis);
    snake->tilt = osg::Quat(osg::PI_4, xAxis);
    snake->pitchNode->setAttitude(snake->tilt * snake->pitchBase);
    snake->startRun(kFirstRunElapsed);
    phase = 0;
}

void SnakeComingNoAttach::update(Enemy* enemy, float dt)
{
    if (auto* snake = dynamic_cast<SnakeBase*>(enemy))
        snake->moveHead(dt);
}

bool SnakeComingNoAttach::isDone()
{
    return phase == SnakeComing::kDone;
}
