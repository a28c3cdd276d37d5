#pragma once

#include <yaml-cpp/yaml.h>

#include <cstdint>

// What a binding listens to; any other value binds nothing.
enum class BindingType : std::int32_t { Key = 0, Axis = 1, Button = 2 };

// The player's commands: indices into Input::commands and Input::bindings.
enum Command {
    CMD_LEFT,
    CMD_RIGHT,
    CMD_DOWN,
    CMD_UP,
    CMD_LASER,
    CMD_MISSILE,
    CMD_DASH_LEFT,
    CMD_DASH_RIGHT,
    CMD_LEAN_LEFT,
    CMD_LEAN_RIGHT,
    CMD_START,
    COMMAND_COUNT
};

// The keys of "keyconfig", in Command order.
inline constexpr const char* kCommandNames[COMMAND_COUNT] = {
    "left", "right", "down", "up", "laser", "missile",
    "dash_left", "dash_right", "lean_left", "lean_right", "start"};

// One-frame menu flags: indices into Input::menuKeys. Back always comes with escape.
enum MenuKey {
    MENU_LEFT,
    MENU_RIGHT,
    MENU_DOWN,
    MENU_UP,
    MENU_CONFIRM,
    MENU_BACK,
    MENU_ESCAPE,
    MENU_KEY_COUNT
};

// The device input behind one command.
struct KeyBinding {
    BindingType type = BindingType::Key;
    // An SDLKey for a key, an axis or button index of joystick 0 otherwise.
    std::int32_t code = 0;
    // For an axis: follow its positive direction, else its negative one.
    bool positive = true;
};

bool operator==(const KeyBinding& a, const KeyBinding& b);

// A binding in YAML is the flow sequence [type, code, positive].
YAML::Emitter& operator<<(YAML::Emitter& out, const KeyBinding& binding);
// Throws the YAML library's exception when the node is not such a sequence.
void operator>>(const YAML::Node& node, KeyBinding& binding);
