/*
 * Steers a snake head toward a fixed point, by default at x 100 and distance ahead, while it
 * weaves.
 */
#include "enemies/snake/snake_coming_no_init.h"

#include "enemies/snake/snake_base.h"
#include "enemies/steering.h"

void SnakeComingNoInit::start(Enemy* enemy)
{
    setStart(enemy, osg::Vec3f(100.0f, 0.0f, -static_cast<float>(enemy->distance)));
}

void SnakeComingNoInit::setStart(Enemy*, osg::Vec3f point)
{
    startPoint = point;
    phase = kArriving;
}

void SnakeComingNoInit::update(Enemy* enemy, float dt)
{
    auto* snake = dynamic_cast<SnakeBase*>(enemy);
    if (!snake)
        return;
    steerTowards(snake, startPoint - snake->getPosition(), dt, 1.0f);
    // steerTowards turns only heading and bank, so with a level base the tilt is the head's only
    // pitch.
    snake->pitchBase = osg::Quat();
    snake->moveHead(dt);
    if (snake->getPosition().z() < -static_cast<float>(snake->distance))
        phase = kDone;
}
