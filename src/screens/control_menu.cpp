/*
 * Lets the player give a command a new key, button or axis. Two menus stand side by side, command
 * names and current bindings, and a row's index is also the index into the input's bindings, so
 * all of them must keep the same order. Confirming a row switches update to waiting; from then on
 * captureBinding looks at each frame's first event until one fits, stores and saves it, and
 * returns to choosing.
 */
#include "screens/control_menu.h"

#include <algorithm>

#include "app/input_sdl.h"
#include "screens/settings_layout.h"
#include "world/world.h"

namespace {

constexpr char kHelpText[] =
    "Choose a command with up/down and press Enter. Then press a key from the keyboard or a button from "
    "your joypad.\nPress Esc to go back.";
constexpr char kWaitingText[] = "Press Any Key";

// The file's name of the command, with blanks for its underscores.
std::string commandLabel(const char* name)
{
    std::string label = name;
    std::replace(label.begin(), label.end(), '_', ' ');
    return label;
}

std::string bindingText(const KeyBinding& binding)
{
    return binding.type == BindingType::Key ? keyName(binding.code) : std::to_string(binding.code);
}

}  // namespace

ControlMenu::ControlMenu(Fsm* parent, const std::string& name, World* world) : IngameState(parent, name, world)
{
    const SettingsLayout layout = buildSettingsLayout(world, "Controls", kHelpText, 200.0f);
    labels = layout.labels;
    bindingTexts = layout.values;
    texts = layout.texts;
    for (const char* command : kCommandNames)
        labels->addItem(commandLabel(command));
    refreshBindings();
}

void ControlMenu::refreshBindings()
{
    // Adds to the rows already there, so it expects an empty menu. After a capture only the
    // selected row's text is replaced instead.
    for (const KeyBinding& binding : Input::instance()->bindings)
        bindingTexts->addItem(bindingText(binding));
}

void ControlMenu::enter()
{
    showSettings(world, labels, bindingTexts, texts, true);
    mode = kChoosing;
}

void ControlMenu::exit()
{
    showSettings(world, labels, bindingTexts, texts, false);
}

void ControlMenu::update(float dt)
{
    // Comes before the early return below, so the music keeps running while a capture waits.
    world->music.update(dt);
    // The Return that starts a capture must not be taken as the new binding: waiting begins
    // with the next frame.
    if (mode == kWaiting) {
        // Menu keys are not read while waiting, so Escape does not leave the screen from here.
        captureBinding();
        return;
    }
    const auto& keys = Input::instance()->menuKeys;
    // One action a frame, with down taking precedence. Both menus must move together, or the name
    // and the binding of different commands would be highlighted.
    if (keys[MENU_DOWN]) {
        labels->next();
        bindingTexts->next();
    } else if (keys[MENU_UP]) {
        labels->prev();
        bindingTexts->prev();
    } else if (keys[MENU_CONFIRM]) {
        bindingTexts->setSelectedText(kWaitingText);
        mode = kWaiting;
    } else if (keys[MENU_ESCAPE]) {
        getParent()->popState();
    }
}

void ControlMenu::captureBinding()
{
    // Only SDL's input has events to take.
    auto* input = dynamic_cast<InputSDL*>(Input::instance());
    if (!input)
        return;
    const SDL_Event& event = input->firstEvent;
    // A negative selection turns into a huge unsigned number, so the one bounds check below covers
    // both ends.
    const std::size_t selected = static_cast<std::size_t>(labels->getSelected());
    if (selected >= input->bindings.size())
        return;
    KeyBinding& binding = input->bindings[selected];
    switch (event.type) {
    case SDL_KEYDOWN:
        bindingTexts->setSelectedText(keyName(event.key.keysym.sym));
        binding = {BindingType::Key, event.key.keysym.sym, true};
        break;
    case SDL_JOYBUTTONDOWN:
        bindingTexts->setSelectedText("button " + std::to_string(event.jbutton.button));
        binding = {BindingType::Button, event.jbutton.button, true};
        break;
    case SDL_JOYAXISMOTION:
        if (event.jaxis.value < -InputSDL::kAxisThreshold) {
            bindingTexts->setSelectedText("- axis " + std::to_string(event.jaxis.axis));
            // The last field is the axis direction: axis 1 pushed below the negative threshold is
            // stored as {Axis, 1, false} and shown as "- axis 1". Keys and buttons have no
            // direction and carry true.
            binding = {BindingType::Axis, event.jaxis.axis, false};
        } else if (event.jaxis.value > InputSDL::kAxisThreshold) {
            bindingTexts->setSelectedText("+ axis " + std::to_string(event.jaxis.axis));
            binding = {BindingType::Axis, event.jaxis.axis, true};
        } else {
            // A stick resting near its centre is no choice: returning here skips the save and
            // keeps the mode, so the next frame tries again.
            return;
        }
        break;
    default:
        return;
    }
    input->saveKeyconfig();
    mode = kChoosing;
}
