#pragma once

#include "app/interpolator.h"

class Enemy;

// What fading in and fading out on the spot share.

// Both passes of the enemy drawn blended, sorted by depth, at this alpha.
void beginTeleportFade(Enemy* enemy, float alpha);
// Advances the fade and applies its alpha.
void updateTeleportFade(Enemy* enemy, Interpolator<float>& fade, float dt);
void setEnemyAlpha(Enemy* enemy, float alpha);
