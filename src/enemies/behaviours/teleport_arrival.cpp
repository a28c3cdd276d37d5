/*
 * Starts a fade from transparent to opaque on an enemy that stays in place. The fade's first alpha
 * and the blending are set before the enemy is attached.
 */
#include "enemies/behaviours/teleport_arrival.h"

#include <osg/Math>

#include "enemies/behaviours/teleport_fade.h"
#include "enemies/enemy.h"

void TeleportArrival::start(Enemy* enemy)
{
    enemy->setVisible(true);
    fade.start(0.0f, 1.0f, kFadeSeconds / enemy->getSpeedFactor(), Interpolator<float>::kSmooth);
    beginTeleportFade(enemy, fade.current);
    enemy->attach();
    enemy->enableBoxes();
    // Half a turn about y points the forward axis, -z, toward +z.
    enemy->headingNode->setAttitude(osg::Quat(osg::PI, osg::Vec3d(0.0, 1.0, 0.0)));
}
