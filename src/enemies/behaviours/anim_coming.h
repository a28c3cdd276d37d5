#pragma once

#include <string>

#include "enemies/behaviours/action_coming.h"

// Plays one named action at its own pace.
class AnimComing : public ActionComing {
public:
    AnimComing(const char* actionFile, std::string actionName);

    void update(Enemy* enemy, float dt) override;

    std::string actionName;
};
