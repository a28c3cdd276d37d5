/*
 * Each update reads the keyboard table and joystick 0 through the bindings into commands, then
 * empties SDL's event queue. Every polled event is offered to the viewer's queue when there is a
 * window; key presses, axis motions and button presses are kept for naming bindings, and the rest
 * go to the Application. The last event kept then decides the menu flags, which also depend on
 * axis values remembered from earlier motions. The bindings must hold one entry per command, in
 * Command order, before update runs; the constructor fills them from the file or the defaults.
 */
#include "app/input_sdl.h"

#include <yaml-cpp/yaml.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "app/application.h"

namespace {

constexpr const char* kKeyconfigFile = "keyconfig";

// In Command order, since setDefaultBindings appends them by position: space at index 4 becomes
// CMD_LASER and return at index 10 CMD_START.
constexpr SDLKey kDefaultKeys[COMMAND_COUNT] = {
    SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP, SDLK_SPACE, SDLK_c,
    SDLK_s,    SDLK_d,     SDLK_w,    SDLK_e,  SDLK_RETURN};

// Raw key table slot i follows kRawKeys[i]; the fire slot also follows space.
constexpr SDLKey kRawKeys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP, SDLK_x,
                               SDLK_c,    SDLK_s,     SDLK_d,    SDLK_w,  SDLK_e};
constexpr int kFireSlot = 4;

struct MenuCommand {
    Command command;
    MenuKey key;
};

// Commands whose bindings also work the menus. The first four are the steering commands,
// in the order of the previous-axis slots.
constexpr MenuCommand kMenuCommands[] = {{CMD_DOWN, MENU_DOWN},   {CMD_UP, MENU_UP},
                                         {CMD_RIGHT, MENU_RIGHT}, {CMD_LEFT, MENU_LEFT},
                                         {CMD_START, MENU_CONFIRM}, {CMD_LASER, MENU_CONFIRM}};
// updateMenuKeys indexes previousAxis with the same slots, so this may not exceed that array's
// length of four. Start and laser lie past it: an axis bound to them confirms nothing.
constexpr int kAxisMenuCommands = 4;

SDL_Event noEvent()
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    return event;
}

// The keyboard state table is only as long as SDL says.
bool keyHeld(const Uint8* keys, int keyCount, int key)
{
    return key >= 0 && key < keyCount && keys[key] != 0;
}

// SDL does not check the index against the device.
Sint16 axisValue(SDL_Joystick* joystick, int axis)
{
    if (!joystick || axis < 0 || axis >= SDL_JoystickNumAxes(joystick))
        return 0;
    return SDL_JoystickGetAxis(joystick, axis);
}

bool buttonHeld(SDL_Joystick* joystick, int button)
{
    if (!joystick || button < 0 || button >= SDL_JoystickNumButtons(joystick))
        return false;
    return SDL_JoystickGetButton(joystick, button) != 0;
}

// Beyond the threshold the command follows the axis, reaching about 1 at its end.
float axisCommand(int value, bool positive)
{
    // The value is not rescaled from the threshold, so it jumps: 10000 gives 0, 10001 gives about
    // 0.31 and 32767 just under 1. On the negative side -32768 gives slightly more than 1.
    if (positive && value > InputSDL::kAxisThreshold)
        return static_cast<float>(value) * (1.0f / 32768.0f);
    if (!positive && value < -InputSDL::kAxisThreshold)
        return static_cast<float>(value) / -32767.0f;
    return 0.0f;
}

// The events a frame keeps: those that can name a new binding.
bool isKept(const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN || event.type == SDL_JOYAXISMOTION ||
           event.type == SDL_JOYBUTTONDOWN;
}

int arrowOrFireSlot(int key)
{
    if (key == SDLK_SPACE)
        return kFireSlot;
    // Only the arrows and x, in slots 0 to 4, are searched; a key such as c gives -1, and keyDown
    // and keyUp then ignore it.
    for (int slot = 0; slot <= kFireSlot; ++slot)
        if (kRawKeys[slot] == key)
            return slot;
    return -1;
}

// The window's requests go to the application, when there is one.
void tellApplication(const SDL_Event& event)
{
    Application* application = Application::instance();
    if (!application)
        return;
    // update passes on only what isKept turns down, so a key can act on the application by its
    // release but not by its press.
    switch (event.type) {
    case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_f)
            application->onFKeyUp();
        break;
    case SDL_QUIT:
        application->quit();
        break;
    case SDL_VIDEORESIZE:
        application->resize(event.resize.w, event.resize.h);
        break;
    default:
        break;
    }
}

}  // namespace

InputSDL::InputSDL(osgViewer::GraphicsWindow* window)
    : lastEvent(noEvent()), firstEvent(noEvent()), window(window)
{
    // With joystick events enabled, SDL's event loop also refreshes the axis and button state, so
    // update needs no SDL_JoystickUpdate call.
    SDL_JoystickEventState(SDL_ENABLE);
    joystick = SDL_JoystickOpen(0);
    if (!loadKeyconfig())
        setDefaultBindings();
}

InputSDL::~InputSDL()
{
    if (joystick)
        SDL_JoystickClose(joystick);
}

void InputSDL::update()
{
    int keyCount = 0;
    // The table changes only when SDL pumps events, which the polling loop below does. A press
    // first seen there sets anyInput and can set menu flags in this update, but its command value
    // and raw slot follow in the next one.
    const Uint8* keys = SDL_GetKeyState(&keyCount);

    for (int slot = 0; slot < static_cast<int>(std::size(kRawKeys)); ++slot)
        rawKeys[slot] = keyHeld(keys, keyCount, kRawKeys[slot]);
    // Or-ed in after the loop has written the slot from x, so either key sets it; a plain
    // assignment would lose x.
    rawKeys[kFireSlot] |= keyHeld(keys, keyCount, SDLK_SPACE);

    anyInput = false;
    for (int command = 0; command < COMMAND_COUNT; ++command) {
        const KeyBinding& binding = bindings[command];
        float value = 0.0f;  // also for a type that binds nothing
        switch (binding.type) {
        case BindingType::Key:
            value = keyHeld(keys, keyCount, binding.code) ? 1.0f : 0.0f;
            break;
        case BindingType::Axis:
            value = axisCommand(axisValue(joystick, binding.code), binding.positive);
            break;
        case BindingType::Button:
            value = buttonHeld(joystick, binding.code) ? 1.0f : 0.0f;
            break;
        }
        commands[command] = value;
        if (value != 0.0f)
            anyInput = true;
    }

    lastEvent = firstEvent = noEvent();
    frameKeyDownCount = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (window)
            convertEvent(event, window->getEventQueue());
        if (isKept(event)) {
            lastEvent = event;
            if (firstEvent.type == SDL_NOEVENT)
                firstEvent = event;
            if (event.type == SDL_KEYDOWN) {
                anyInput = true;
                if (frameKeyDownCount < kMaxFrameKeyDowns)
                    frameKeyDowns[static_cast<std::size_t>(frameKeyDownCount++)] = event.key.keysym;
            }
        } else {
            tellApplication(event);
        }
    }
    // Runs after the loop, so one event decides the flags: with two presses in a frame only the
    // later one counts, and with none kept they are all cleared.
    updateMenuKeys(lastEvent);
}

std::string keyName(int code)
{
    if (code < SDLK_FIRST || code >= SDLK_LAST)
        return "unknown key";
    return SDL_GetKeyName(static_cast<SDLKey>(code));
}

void InputSDL::updateMenuKeys(const SDL_Event& event)
{
    menuKeys.fill(false);
    switch (event.type) {
    case SDL_KEYDOWN: {
        const SDLKey symbol = event.key.keysym.sym;
        switch (symbol) {
        case SDLK_DOWN: menuKeys[MENU_DOWN] = true; break;
        case SDLK_UP: menuKeys[MENU_UP] = true; break;
        case SDLK_RIGHT: menuKeys[MENU_RIGHT] = true; break;
        case SDLK_LEFT: menuKeys[MENU_LEFT] = true; break;
        case SDLK_RETURN: menuKeys[MENU_CONFIRM] = true; break;
        case SDLK_ESCAPE: menuKeys[MENU_BACK] = menuKeys[MENU_ESCAPE] = true; break;
        default: break;
        }
        // Adds to the fixed keys above: with the defaults, space confirms as the laser key, and
        // rebinding leaves return and the arrows working.
        for (const MenuCommand& menu : kMenuCommands) {
            const KeyBinding& binding = bindings[menu.command];
            if (binding.type == BindingType::Key && binding.code == symbol)
                menuKeys[menu.key] = true;
        }
        break;
    }
    case SDL_JOYAXISMOTION: {
        const int value = event.jaxis.value;
        for (int slot = 0; slot < kAxisMenuCommands; ++slot) {
            const MenuCommand& menu = kMenuCommands[slot];
            const KeyBinding& binding = bindings[menu.command];
            if (binding.type != BindingType::Axis || binding.code != event.jaxis.axis)
                continue;
            // Only a crossing sets the flag. With readings 0, 12000, 15000 a positive binding sets
            // it at 12000 but not at 15000, because the previous reading is already past 10000; a
            // reading of 10000 or less must come in between.
            const float previous = previousAxis[slot];
            if (binding.positive && value > kAxisThreshold && previous <= kAxisThreshold)
                menuKeys[menu.key] = true;
            if (!binding.positive && value < -kAxisThreshold && previous >= -kAxisThreshold)
                menuKeys[menu.key] = true;
            previousAxis[slot] = static_cast<float>(value);
        }
        break;
    }
    case SDL_JOYBUTTONDOWN:
        for (Command command : {CMD_START, CMD_LASER}) {
            const KeyBinding& binding = bindings[command];
            if (binding.type == BindingType::Button && binding.code == event.jbutton.button &&
                event.jbutton.state == SDL_PRESSED)
                menuKeys[MENU_CONFIRM] = true;
        }
        break;
    default:
        break;
    }
}

// Sets the slot between updates; the next update writes it again from the keyboard table.
void InputSDL::keyDown(int key)
{
    const int slot = arrowOrFireSlot(key);
    if (slot >= 0)
        rawKeys[slot] = 1;
}

void InputSDL::keyUp(int key)
{
    const int slot = arrowOrFireSlot(key);
    if (slot >= 0)
        rawKeys[slot] = 0;
}

void InputSDL::setDefaultBindings()
{
    // Appends without clearing, so bindings must be empty beforehand for entry i to serve command
    // i. The direction flag means nothing for a key.
    for (SDLKey key : kDefaultKeys)
        bindings.push_back({BindingType::Key, key, true});
}

void InputSDL::saveKeyconfig()
{
    std::ofstream file(kKeyconfigFile, std::ios::trunc);
    if (!file)
        return;
    YAML::Emitter out;
    out << YAML::BeginMap;
    // The names written here are the ones loadKeyconfig looks up, so changing one makes existing
    // files fail to load.
    for (int command = 0; command < COMMAND_COUNT; ++command)
        out << YAML::Key << kCommandNames[command] << YAML::Value << bindings[command];
    out << YAML::EndMap;
    file << out.c_str() << '\n';
}

bool InputSDL::loadKeyconfig()
{
    std::ifstream file(kKeyconfigFile);
    if (!file)
        return false;
    const YAML::Node document = YAML::Load(file);
    // Read all before keeping any, so a damaged file adds nothing.
    std::array<KeyBinding, COMMAND_COUNT> read;
    for (int command = 0; command < COMMAND_COUNT; ++command)
        document[kCommandNames[command]] >> read[command];
    bindings.insert(bindings.end(), read.begin(), read.end());
    return true;
}

bool convertEvent(const SDL_Event& event, osgGA::EventQueue* queue)
{
    // The queue must not be null; update calls this only when it has a window. The time comes from
    // the queue's own clock, so it is comparable with the queue's other events.
    const double time = queue->getTime();
    switch (event.type) {
    case SDL_KEYDOWN:
        queue->keyPress(event.key.keysym.sym, time);
        return true;
    case SDL_KEYUP:
        queue->keyRelease(event.key.keysym.sym, time);
        return true;
    case SDL_MOUSEMOTION:
        queue->mouseMotion(event.motion.x, event.motion.y, time);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        queue->mouseButtonPress(event.button.x, event.button.y, event.button.button, time);
        return true;
    case SDL_MOUSEBUTTONUP:
        queue->mouseButtonRelease(event.button.x, event.button.y, event.button.button, time);
        return true;
    case SDL_VIDEORESIZE:
        queue->windowResize(0, 0, event.resize.w, event.resize.h, time);
        return true;
    default:
        return false;
    }
}
