/*
 * Drives the key binding screen with SDL events and checks three results of each binding: the text
 * on its row, the entry in the input's bindings and the keyconfig file. Most tests pass their
 * events to sdlFrame, which lets the input read them before the screens update. A capture needs
 * the screen open, so openFromTitle comes before startCapture, and the event to bind goes into a
 * later frame. The input's bindings are shared state, which savedBindings swaps out for a moment
 * to read the file back. The last two tests cover an input of another kind and the names of key
 * codes.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/input_sdl.h"
#include "screen_fixture.h"
#include "screens/control_menu.h"
#include "screens/ingame.h"
#include "support/sdl_events.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {

SDL_Event keyDown(SDLKey key)
{
    return keyEvent(SDL_KEYDOWN, key);
}

// The game's screens with SDL's input: every frame the events go to SDL, the input reads
// them, then the screens run, as in the game's loop.
class Controls : public ScreensTest {
protected:
    // The argument gives the fixture an InputSDL. The input() helper relies on it: its cast to a
    // reference throws std::bad_cast for any other kind.
    Controls() : ScreensTest(true) {}

    void sdlFrame(const std::vector<SDL_Event>& events = {})
    {
        for (const SDL_Event& event : events)
            push(event);
        // This stands between the pushes and the screens' update, so that a pushed event reaches
        // the screens in the same frame; read any earlier, it would arrive one frame late.
        input().update();
        ingame->update(0.016f);
    }

    // From the title: down to "controls", Return.
    void openFromTitle()
    {
        ASSERT_EQ(stack(), "outgame_menu");
        // One Down is enough only from the title's first item. A test that opens the screen a
        // second time relies on the title being back on that item.
        sdlFrame({keyDown(SDLK_DOWN)});
        sdlFrame({keyDown(SDLK_RETURN)});
        ASSERT_EQ(stack(), "outgame_menu control_menu");
    }

    // Down to the command's row, then Return: the row waits for its new binding.
    void startCapture(Command command)
    {
        // Row numbers equal Command values, and only Down is used, so a command above the current
        // row is reached by wrapping past the last one: from "missile" to "left" takes 6 presses
        // over the 11 rows. The count ends the loop if the row is never found, and the assertion
        // below then reports it.
        for (int i = 0; i < COMMAND_COUNT && screen().getLabels()->getSelected() != command; ++i)
            sdlFrame({keyDown(SDLK_DOWN)});
        ASSERT_EQ(screen().getLabels()->getSelected(), command);
        sdlFrame({keyDown(SDLK_RETURN)});
        ASSERT_EQ(screen().getMode(), ControlMenu::kWaiting);
        ASSERT_EQ(selectedText(), "Press Any Key");
    }

    // The file as the input reads it at the next start.
    std::vector<KeyBinding> savedBindings()
    {
        std::vector<KeyBinding> kept = input().bindings;
        // Emptied first, so that what comes back can only be from the file; the live bindings are
        // restored before returning. A failed load is reported with EXPECT because a fatal
        // assertion cannot stand in a function that returns a value.
        input().bindings.clear();
        EXPECT_TRUE(input().loadKeyconfig());
        std::vector<KeyBinding> saved = input().bindings;
        input().bindings = kept;
        return saved;
    }

    InputSDL& input() const { return dynamic_cast<InputSDL&>(*fixture.input); }
    ControlMenu& screen() const { return *dynamic_cast<ControlMenu*>(ingame->findState("control_menu")); }
    std::string selectedText() const { return screen().getBindingTexts()->getSelectedText(); }
    std::filesystem::path keyconfig() const { return fixture.folder.path() / "keyconfig"; }
};

TEST_F(Controls, ListEveryCommandWithItsKeyAndGoBackOnEscape)
{
    openFromTitle();
    EXPECT_EQ(textsOf(*screen().getLabels()),
              (std::vector<std::string>{"left", "right", "down", "up", "laser", "missile", "dash left", "dash right",
                                        "lean left", "lean right", "start"}));
    // Both lists share their row order: the fifth row, for example, pairs "laser" with "space".
    EXPECT_EQ(textsOf(*screen().getBindingTexts()),
              (std::vector<std::string>{"left", "right", "down", "up", "space", "c", "s", "d", "w", "e", "return"}));
    // A node mask of 0 keeps OSG's traversals out of a node: the texts are drawn while the world's
    // scene is hidden.
    EXPECT_EQ(screen().getTexts()->getNodeMask(), 1u);
    EXPECT_EQ(ingame->getWorld()->sceneGroup->getNodeMask(), 0u);

    // Two steps from "left" reach the third row, which reads "down" in both lists, once as the
    // command and once as the key's name. This shows that the two selections move together.
    sdlFrame({keyDown(SDLK_DOWN)});
    sdlFrame({keyDown(SDLK_DOWN)});
    EXPECT_EQ(screen().getLabels()->getSelectedText(), "down");
    EXPECT_EQ(selectedText(), "down");
    sdlFrame({keyDown(SDLK_ESCAPE)});
    EXPECT_EQ(stack(), "outgame_menu");
    EXPECT_EQ(screen().getTexts()->getNodeMask(), 0u);
    EXPECT_FALSE(std::filesystem::exists(keyconfig())) << "looking changes nothing";

    // It reopens on the command chosen last.
    openFromTitle();
    EXPECT_EQ(screen().getLabels()->getSelectedText(), "down");
}

TEST_F(Controls, AKeyAButtonAndBothAxisDirectionsBindAndAreSavedAsTheInputReadsThem)
{
    openFromTitle();
    // The last value of a binding is the direction of an axis: -20000 on axis 1 gives false and
    // the text "- axis 1", 20000 on axis 0 gives true and "+ axis 0". Keys and buttons carry true.
    const struct {
        Command command;
        SDL_Event event;
        const char* shown;
        KeyBinding binding;
    } captures[] = {
        {CMD_LASER, keyDown(SDLK_x), "x", {BindingType::Key, SDLK_x, true}},
        {CMD_MISSILE, buttonEvent(3), "button 3", {BindingType::Button, 3, true}},
        {CMD_LEFT, axisEvent(1, -20000), "- axis 1", {BindingType::Axis, 1, false}},
        {CMD_RIGHT, axisEvent(0, 20000), "+ axis 0", {BindingType::Axis, 0, true}},
    };
    for (const auto& capture : captures) {
        SCOPED_TRACE(capture.shown);
        startCapture(capture.command);
        sdlFrame({capture.event});
        EXPECT_EQ(selectedText(), capture.shown);
        EXPECT_EQ(screen().getMode(), ControlMenu::kChoosing);
        EXPECT_EQ(input().bindings[capture.command], capture.binding);
        // Comparing the whole lists after each capture shows that the file is written at once, not
        // on leaving the screen, and that earlier captures are kept.
        EXPECT_EQ(savedBindings(), input().bindings);
    }
    // Read without the input's own loader, so a change of layout made to both writing and reading
    // is still noticed. Each command's name holds a sequence of type, code and direction.
    const YAML::Node file = YAML::LoadFile(keyconfig().string());
    EXPECT_EQ(file["laser"][1].as<int>(), SDLK_x);
    EXPECT_EQ(file["missile"][0].as<int>(), static_cast<int>(BindingType::Button));
    EXPECT_FALSE(file["left"][2].as<bool>());
}

TEST_F(Controls, AnAxisPushedOnlyALittleOrAKeyAfterItInTheSameFrameLeavesTheRowWaiting)
{
    openFromTitle();
    startCapture(CMD_UP);
    // 10000 is refused in both directions while another test binds at 20000, so the limit lies
    // between them.
    sdlFrame({axisEvent(1, 10000)});
    sdlFrame({axisEvent(1, -10000)});
    EXPECT_EQ(selectedText(), "Press Any Key");
    sdlFrame({axisEvent(2, 5000), keyDown(SDLK_k)});
    EXPECT_EQ(selectedText(), "Press Any Key") << "only the frame's first event counts";
    EXPECT_EQ(screen().getMode(), ControlMenu::kWaiting);
    EXPECT_FALSE(std::filesystem::exists(keyconfig()));
    // The same key is taken once it comes first in its frame: it was refused before for its place,
    // not for its code.
    sdlFrame({keyDown(SDLK_k)});
    EXPECT_EQ(selectedText(), "k");
    EXPECT_EQ(input().bindings[CMD_UP], (KeyBinding{BindingType::Key, SDLK_k, true}));
}

TEST_F(Controls, EscapeAndReturnWhileWaitingAreBoundLikeAnyKey)
{
    openFromTitle();
    // The Return that starts the capture is not taken as the binding.
    startCapture(CMD_DASH_LEFT);
    EXPECT_EQ(input().bindings[CMD_DASH_LEFT], (KeyBinding{BindingType::Key, SDLK_s, true}));
    // A frame without events would reveal the starting Return if it were still queued and taken
    // late.
    sdlFrame();
    EXPECT_EQ(selectedText(), "Press Any Key");

    sdlFrame({keyDown(SDLK_ESCAPE)});
    EXPECT_EQ(selectedText(), "escape");
    EXPECT_EQ(input().bindings[CMD_DASH_LEFT], (KeyBinding{BindingType::Key, SDLK_ESCAPE, true}));
    EXPECT_EQ(stack(), "outgame_menu control_menu") << "escape while waiting does not leave";
    EXPECT_EQ(screen().getMode(), ControlMenu::kChoosing);

    startCapture(CMD_DASH_RIGHT);
    // This one Return could serve both as the new binding and as the menu's confirmation; the mode
    // checked below shows that it serves only as the first.
    sdlFrame({keyDown(SDLK_RETURN)});
    EXPECT_EQ(selectedText(), "return");
    EXPECT_EQ(input().bindings[CMD_DASH_RIGHT], (KeyBinding{BindingType::Key, SDLK_RETURN, true}));
    EXPECT_EQ(screen().getMode(), ControlMenu::kChoosing) << "the captured Return starts no new capture";
    EXPECT_EQ(savedBindings(), input().bindings);

    // Escape is bound to "dash left" by now, yet it still leaves the screen: binding a key to a
    // command does not take away its use in the menus.
    sdlFrame({keyDown(SDLK_ESCAPE)});
    EXPECT_EQ(stack(), "outgame_menu");
}

// An input that is not SDL's has no events to take: the row waits, and nothing fails.
class ControlsWithoutSdlInput : public ScreensTest {};

TEST_F(ControlsWithoutSdlInput, WaitForABindingWithoutFailing)
{
    frame({MENU_DOWN});
    frame({MENU_CONFIRM});
    ASSERT_EQ(stack(), "outgame_menu control_menu");
    auto& screen = *dynamic_cast<ControlMenu*>(ingame->findState("control_menu"));
    frame({MENU_CONFIRM});
    EXPECT_EQ(screen.getMode(), ControlMenu::kWaiting);
    anyKeyFrame();
    // Escape does not end the wait here either, so the stack stays as it was.
    frame({MENU_ESCAPE});
    EXPECT_EQ(screen.getMode(), ControlMenu::kWaiting);
    EXPECT_EQ(stack(), "outgame_menu control_menu");
}

TEST(KeyName, CodesOutsideTheKeyTableAreUnknown)
{
    // The codes test both ends of the range: -1 is just below the first key, SDLK_LAST is one past
    // the last, and 2147483647 is the largest int.
    const struct {
        int code;
        const char* name;
    } cases[] = {{SDLK_x, "x"}, {SDLK_ESCAPE, "escape"}, {-1, "unknown key"}, {SDLK_LAST, "unknown key"},
                 {2147483647, "unknown key"}};
    for (const auto& c : cases)
        EXPECT_EQ(keyName(c.code), c.name) << c.code;
}

}  // namespace
