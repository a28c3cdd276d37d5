/*
 * Fades the enemy from full alpha to zero, with its boxes off from the start.
 */
#include "enemies/teleport_leaving.h"

#include "enemies/enemy.h"
#include "enemies/teleport_fade.h"

void TeleportLeaving::start(Enemy* enemy)
{
    fade.start(1.0f, 0.0f, kFadeSeconds / enemy->getSpeedFactor(), Interpolator<float>::kSmooth);
    beginTeleportFade(enemy, fade.current);
    enemy->disableBoxes();
}
