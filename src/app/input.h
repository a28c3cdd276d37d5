#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/key_binding.h"
#include "app/singleton.h"

// The frame's picture of the player's input, rebuilt once per frame by update() before the
// states run. Game and screen code read the fields directly.
class Input : public Singleton<Input> {
public:
    static constexpr int kRawKeyCount = 11;

    Input() : Singleton(this) {}
    virtual ~Input();

    virtual void update();
    virtual void keyDown(int key);
    virtual void keyUp(int key);
    virtual void setDefaultBindings();
    // Writes the bindings to "keyconfig"; the controls screen calls it after each change.
    virtual void saveKeyconfig();

    // Some command was active or a key went down during this frame's update.
    bool anyInput = false;
    // Arrows, fire, missile, dash and lean keys held (0 or 1); the last entry stays 0.
    std::array<std::int32_t, kRawKeyCount> rawKeys{};
    // Indexed by MenuKey; set for the current frame only.
    std::array<bool, MENU_KEY_COUNT> menuKeys{};
    // Indexed by Command: 0 inactive, 1 for a held key or button, up to about 1 for an axis.
    std::array<float, COMMAND_COUNT> commands{};
    // One per Command, in Command order.
    std::vector<KeyBinding> bindings;
};
