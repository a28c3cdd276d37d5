/*
 * Runs the settings screen as two parallel menus, one of names and one of current values, whose
 * selections move together. update turns a key into a move, a change or a return to the screen
 * below. change finds the setting by its label's text, then updates the shown value, the shared
 * Options object and, where needed, the running game.
 */
#include "screens/options_menu.h"

#include "app/input.h"
#include "hero/hero.h"
#include "hero/hud/hero_hud.h"
#include "hero/hud/hud.h"
#include "screens/settings_layout.h"
#include "world/world.h"

namespace {

constexpr char kHelpText[] =
    "Choose an option with up/down and press Enter to change it.\n"
    "The fullscreen and resolution options will be activated when you relaunch the game.\n"
    "Press Esc to go back.";

// Wide enough for the first line in the smallest window; the longer second line wraps
// rather than runs off it.
constexpr float kHelpMargin = 40.0f;

const char* onOff(bool on)
{
    return on ? "on" : "off";
}

}  // namespace

std::string resolutionToString(Options::Resolution resolution)
{
    return std::to_string(resolution.width) + "x" + std::to_string(resolution.height);
}

OptionsMenu::OptionsMenu(Fsm* parent, const std::string& name, World* world) : IngameState(parent, name, world)
{
    const SettingsLayout layout = buildSettingsLayout(world, "Options", kHelpText, kHelpMargin);
    labels = layout.labels;
    values = layout.values;
    texts = layout.texts;
    // These names are also the keys that change compares against, and their order must match the
    // values added below, since rows are paired by position alone.
    for (const char* label : {"music", "fx", "shield", "fullscreen", "resolution"})
        labels->addItem(label);

    // The values are read here once and enter does not reread them, so change has to keep each
    // text in step with its option.
    const Options& options = *Options::instance();
    values->addItem(onOff(options.music));
    values->addItem(onOff(options.fx));
    values->addItem(options.shield ? "screen" : "ship");
    values->addItem(onOff(options.fullscreen));
    values->addItem(resolutionToString(options.getResolution()));
}

void OptionsMenu::enter()
{
    showSettings(world, labels, values, texts, true);
    // Resetting both menus keeps their selections on the same row.
    labels->reset();
    values->reset();
}

void OptionsMenu::exit()
{
    showSettings(world, labels, values, texts, false);
}

void OptionsMenu::update(float dt)
{
    world->music.update(dt);
    const auto& keys = Input::instance()->menuKeys;
    if (keys[MENU_DOWN]) {
        labels->next();
        values->next();
    } else if (keys[MENU_UP]) {
        labels->prev();
        values->prev();
    } else if (!keys[MENU_RIGHT] && !keys[MENU_CONFIRM] && !keys[MENU_LEFT]) {
        if (keys[MENU_ESCAPE])
            getParent()->popState();
    } else {
        // Confirm counts as right, and right wins if left is pressed too: left is passed as true
        // only when neither of them is down.
        change(!keys[MENU_RIGHT] && !keys[MENU_CONFIRM]);
        Options::instance()->save();
    }
}

void OptionsMenu::change(bool left)
{
    Options& options = *Options::instance();
    const std::string label = labels->getSelectedText();
    // Meaningful for the on/off rows; the shield and resolution branches do not use it.
    const bool on = values->getSelectedText() == "on";
    if (label == "music") {
        values->setSelectedText(onOff(!on));
        options.music = on ? 0 : 1;
        // Only the title track stops; switched back on, the music waits for a screen to start it.
        if (on)
            world->music.stop(0);
    } else if (label == "fx") {
        values->setSelectedText(onOff(!on));
        options.fx = on ? 0 : 1;
    } else if (label == "shield") {
        // "screen" stands for 1 and "ship" for 0, as in the constructor, so changing "screen"
        // shows "ship" and stores 0.
        const bool onScreen = values->getSelectedText() == "screen";
        values->setSelectedText(onScreen ? "ship" : "screen");
        options.shield = onScreen ? 0 : 1;
        world->hud->applyShieldOption();
        // The ship builds its HUD while the game loads.
        if (world->hero && world->hero->getHud())
            world->hero->getHud()->applyShieldOption();
    } else if (label == "fullscreen") {
        values->setSelectedText(onOff(!on));
        // Stored for the next launch but not applied to the open window here; the same goes for
        // the resolution.
        options.fullscreen = on ? 0 : 1;
    } else if (label == "resolution") {
        if (left)
            options.prevResolution();
        else
            options.nextResolution();
        values->setSelectedText(resolutionToString(options.getResolution()));
    }
}
