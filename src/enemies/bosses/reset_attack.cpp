/*
 * Silences the boss's emitters and eases it back to the screen's centre with three tweens: bank,
 * attitude and position. start() captures where each begins, and update() advances them together
 * and writes the results to the nodes.
 */
#include "enemies/bosses/reset_attack.h"

#include "enemies/bosses/doppel.h"

void ResetAttack::start(Enemy* enemy, osg::Node*)
{
    const float seconds = kSeconds / enemy->getSpeedFactor();
    bankTween.start(enemy->bankNode->getAttitude(), osg::Quat(), seconds, Interpolator<osg::Quat>::kSmooth);
    attitudeTween.start(enemy->positionNode->getAttitude(), osg::Quat(), seconds, Interpolator<osg::Quat>::kSmooth);
    const osg::Vec3f from(enemy->positionNode->getPosition());
    // The target repeats the starting z, so the slide changes x and y only.
    slideTween.start(from, osg::Vec3f(0.0f, 0.0f, from.z()), seconds, Interpolator<osg::Vec3f>::kSmooth);
    Doppel::of(enemy)->switchEmitters(false);
}

void ResetAttack::update(Enemy* enemy, float dt)
{
    bankTween.update(dt);
    attitudeTween.update(dt);
    slideTween.update(dt);
    enemy->positionNode->setAttitude(attitudeTween.current);
    enemy->positionNode->setPosition(osg::Vec3d(slideTween.current));
    enemy->bankNode->setAttitude(bankTween.current);
}

bool ResetAttack::isDone()
{
    // bankTween needs no test of its own: it gets the same duration and the same dt as the other
    // two.
    return attitudeTween.finished && slideTween.finished;
}
