#pragma once

#include "app/interpolator.h"

class Enemy;

// Both passes of the enemy drawn blended, sorted by depth, at this alpha.
void beginTeleportFade(Enemy* enemy, float alpha);
// The alpha of the enemy's solid and outline materials; a model without a material keeps none.
void setEnemyAlpha(Enemy* enemy, float alpha);

// What fading in and fading out on the spot share: the fade, applied as it runs, and done when
// it ends.
template <class Behavior>
class TeleportFade : public Behavior {
public:
    static constexpr float kFadeSeconds = 0.7f;

    void update(Enemy* enemy, float dt) override
    {
        fade.update(dt);
        setEnemyAlpha(enemy, fade.current);
    }
    bool isDone() override { return fade.finished; }

    Interpolator<float> fade;
};
