/*
 * Starts a fade from opaque to transparent and switches the collision boxes off at once, not at
 * its end.
 */
#include "enemies/behaviours/teleport_leaving.h"

#include "enemies/behaviours/teleport_fade.h"
#include "enemies/enemy.h"

void TeleportLeaving::start(Enemy* enemy)
{
    fade.start(1.0f, 0.0f, kFadeSeconds / enemy->getSpeedFactor(), Interpolator<float>::kSmooth);
    beginTeleportFade(enemy, fade.current);
    enemy->disableBoxes();
}
