/*
 * Drives the options screen with menu keys, frame by frame, and compares what it shows with the
 * bytes it saves and with what changes in the world: view masks, shield gauges and music. The
 * tests on the shared fixture start at the title with a temporary user folder of their own, so no
 * options file exists until a change writes one. From there they open the screen, from the title
 * or from a paused game, and send keys, and the helpers read back the selected row, its value and
 * the file. The last test builds the screens itself, on a viewer that has no viewport.
 */
#include <gtest/gtest.h>

#include <AL/alut.h>
#include <osgViewer/Viewer>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/scene_builders.h"
#include "hero/hero.h"
#include "hero/hud/hero_hud.h"
#include "hero/hud/hud.h"
#include "screen_fixture.h"
#include "screens/control_menu.h"
#include "screens/ingame.h"
#include "screens/options_menu.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {

// The "options" file as the format gives it, for a player with no name: the four flags, the
// name's length 0, the resolution index.
std::string optionsBytes(int music, int fx, int shield, int fullscreen, int resolution)
{
    // The braces build the string from single characters, so zero bytes stay in it, where a C
    // string would end at the first. With arguments 1, 1, 0, 1, 13 the result is the six bytes 1,
    // 1, 0, 1, 0, 13.
    return {static_cast<char>(music), static_cast<char>(fx), static_cast<char>(shield),
            static_cast<char>(fullscreen), '\0', static_cast<char>(resolution)};
}

class OptionsScreen : public ScreensTest {
protected:
    OptionsMenu& screen() const { return *dynamic_cast<OptionsMenu*>(ingame->findState("options")); }
    std::string selectedLabel() const { return screen().getLabels()->getSelectedText(); }
    std::string selectedValue() const { return screen().getValues()->getSelectedText(); }
    std::filesystem::path optionsFile() const
    {
        // "user" is the folder the fixture sets as XDG_DATA_HOME.
        return fixture.folder.path() / "user" / "quelon_tolvaran" / "options";
    }
    // A missing file reads as the empty string, which no options file of six bytes can equal, so
    // comparing with "" checks that nothing was written.
    std::string savedBytes() const { return std::filesystem::exists(optionsFile()) ? readWholeFile(optionsFile()) : ""; }

    // From the title: down twice to "options", confirm.
    void openFromTitle()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(stack(), "outgame_menu");
        frame({MENU_DOWN});
        frame({MENU_DOWN});
        frame({MENU_CONFIRM});
        ASSERT_EQ(stack(), "outgame_menu options");
    }
    void selectRow(const std::string& label)
    {
        // Five presses are one full turn of the five rows, so any row can be reached, as the
        // selection wraps: "fx" to "music" takes four. The bound ends the search for a label that
        // isn't there, and the assertion then reports it.
        for (int i = 0; i < 5 && selectedLabel() != label; ++i)
            frame({MENU_DOWN});
        ASSERT_EQ(selectedLabel(), label);
    }
};

TEST_F(OptionsScreen, OpensOnTheCurrentValuesWithTheFirstRowChosenAndEscapeGoesBack)
{
    openFromTitle();
    World* world = ingame->getWorld();
    EXPECT_EQ(textsOf(*screen().getLabels()),
              (std::vector<std::string>{"music", "fx", "shield", "fullscreen", "resolution"}));
    EXPECT_EQ(textsOf(*screen().getValues()), (std::vector<std::string>{"on", "on", "screen", "off", "800x450"}));
    EXPECT_EQ(screen().getTexts()->getNodeMask(), 1u);
    EXPECT_EQ(screen().getLabels()->getNodeMask(), 1u);
    // The world's view is hidden while the overlay, which is drawn separately, stays on.
    EXPECT_EQ(world->sceneGroup->getNodeMask(), 0u);
    EXPECT_EQ(world->overlayGroup->getNodeMask(), 1u);

    // The value column moves with the labels, and wraps with them.
    frame({MENU_UP});
    EXPECT_EQ(selectedLabel(), "resolution");
    EXPECT_EQ(selectedValue(), "800x450");
    frame({MENU_DOWN});
    frame({MENU_DOWN});
    EXPECT_EQ(selectedLabel(), "fx");
    EXPECT_EQ(selectedValue(), "on");

    frame({MENU_ESCAPE});
    EXPECT_EQ(stack(), "outgame_menu");
    EXPECT_EQ(screen().getTexts()->getNodeMask(), 0u);
    EXPECT_EQ(screen().getValues()->getNodeMask(), 0u);
    EXPECT_EQ(world->sceneGroup->getNodeMask(), 1u) << "the title shows its own view again";
    EXPECT_EQ(savedBytes(), "") << "looking changes nothing";

    // The screen was left on "fx", so this shows that opening it again puts both columns back on
    // the first row.
    openFromTitle();
    EXPECT_EQ(selectedLabel(), "music");
    EXPECT_EQ(selectedValue(), "on");
}

TEST_F(OptionsScreen, EveryChangeShowsAtOnceAndIsSavedAtOnce)
{
    openFromTitle();
    // The steps run in order in one game, and each expected file carries the earlier changes:
    // shield stays 0 and fullscreen 1 through all the resolution rows. Moving or adding a step
    // means working out the bytes after it again. On a flag, left, right and confirm all toggle;
    // on the resolution, confirm goes forward as right does, from index 0 to 1.
    const struct {
        const char* label;
        MenuKey key;
        const char* shown;
        std::string saved;
    } steps[] = {
        {"music", MENU_CONFIRM, "off", optionsBytes(0, 1, 1, 0, 0)},
        {"music", MENU_LEFT, "on", optionsBytes(1, 1, 1, 0, 0)},
        {"fx", MENU_RIGHT, "off", optionsBytes(1, 0, 1, 0, 0)},
        {"fx", MENU_CONFIRM, "on", optionsBytes(1, 1, 1, 0, 0)},
        {"shield", MENU_LEFT, "ship", optionsBytes(1, 1, 0, 0, 0)},
        {"fullscreen", MENU_RIGHT, "on", optionsBytes(1, 1, 0, 1, 0)},
        // Left at the first size wraps to the last, right at the last to the first.
        {"resolution", MENU_LEFT, "1920x1152", optionsBytes(1, 1, 0, 1, 13)},
        {"resolution", MENU_RIGHT, "800x450", optionsBytes(1, 1, 0, 1, 0)},
        {"resolution", MENU_CONFIRM, "800x480", optionsBytes(1, 1, 0, 1, 1)},
        {"resolution", MENU_RIGHT, "900x500", optionsBytes(1, 1, 0, 1, 2)},
        {"resolution", MENU_LEFT, "800x480", optionsBytes(1, 1, 0, 1, 1)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.label) + " to " + step.shown);
        selectRow(step.label);
        frame({step.key});
        EXPECT_EQ(selectedValue(), step.shown);
        EXPECT_EQ(savedBytes(), step.saved);
    }
    // The last step left index 1, and the options in memory must agree with the file.
    const Options::Resolution size = fixture.options.getResolution();
    EXPECT_EQ(size.width, 800);
    EXPECT_EQ(size.height, 480);

    // A frame of none of the changing keys writes nothing.
    std::filesystem::remove(optionsFile());
    // With the file removed, even a rewrite of the same bytes would show.
    frame();
    frame({MENU_BACK});
    EXPECT_EQ(savedBytes(), "");
}

TEST_F(OptionsScreen, DownWithRightInOneFrameOnlyMovesTheSelection)
{
    openFromTitle();
    // Moving wins over both changing keys: had right or confirm also acted, one of the two rows
    // would read "off".
    frame({MENU_DOWN, MENU_RIGHT, MENU_CONFIRM});
    EXPECT_EQ(selectedLabel(), "fx");
    EXPECT_EQ(selectedValue(), "on");
    frame({MENU_UP, MENU_LEFT});
    EXPECT_EQ(selectedLabel(), "music");
    EXPECT_EQ(selectedValue(), "on");
    // Escape with a changing key changes rather than leaves.
    frame({MENU_ESCAPE, MENU_CONFIRM});
    EXPECT_EQ(stack(), "outgame_menu options");
    EXPECT_EQ(selectedValue(), "off");
    EXPECT_EQ(savedBytes(), optionsBytes(0, 1, 1, 0, 0));
}

// The music needs a sound device before the game loads it: OpenAL Soft's null device.
class SoundDevice {
protected:
    // ASSERT cannot be used in a constructor, so a failure here is recorded and the test goes on.
    SoundDevice() { EXPECT_EQ(alutInit(nullptr, nullptr), AL_TRUE) << alutGetErrorString(alutGetError()); }
    ~SoundDevice() { alutExit(); }
};

// The order of the bases matters: SoundDevice is constructed before the fixture loads the game and
// destroyed after the game is gone, so the device outlives the streams that use it.
class MusicOption : private SoundDevice, public OptionsScreen {};

TEST_F(MusicOption, OffStopsTheTitleTrackAndOnStartsNothing)
{
    World* world = ingame->getWorld();
    OggStream* title = world->music.getStream(0);
    // The track need not start in the first frame; the wait is at most 200 frames, 3.2 seconds of
    // game time at 0.016 each.
    for (int i = 0; i < 200 && !title->isPlaying(); ++i)
        frame();
    ASSERT_TRUE(title->isPlaying()) << "the title track never started";
    openFromTitle();
    EXPECT_TRUE(title->isPlaying()) << "the title's music plays on under the options";

    frame({MENU_CONFIRM});
    EXPECT_FALSE(title->isPlaying());
    EXPECT_EQ(fixture.options.music, 0);
    frame({MENU_CONFIRM});
    EXPECT_EQ(fixture.options.music, 1);
    // Some frames more, so that a start that comes late would be caught too.
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_FALSE(title->isPlaying()) << "switching the music on starts nothing";
}

TEST_F(OptionsScreen, TheShieldGaugeMovesBetweenTheScreenAndTheShipAtOnce)
{
    // In a game, from the pause menu: down twice to "options".
    frame({MENU_CONFIRM});
    frame({MENU_ESCAPE});
    frame({MENU_DOWN});
    frame({MENU_DOWN});
    frame({MENU_CONFIRM});
    ASSERT_EQ(stack(), "play ingame_menu options");
    World* world = ingame->getWorld();
    // Both gauges exist throughout; the option only swaps which of the two has a nonzero node
    // mask.
    const osg::Node& onScreen = *world->hud->gauge;
    const osg::Node& onShip = *world->hero->getHud()->gauge;
    ASSERT_EQ(onScreen.getNodeMask(), 1u);
    ASSERT_EQ(onShip.getNodeMask(), 0u);

    selectRow("shield");
    frame({MENU_CONFIRM});
    EXPECT_EQ(selectedValue(), "ship");
    EXPECT_EQ(onScreen.getNodeMask(), 0u);
    EXPECT_EQ(onShip.getNodeMask(), 1u);
    EXPECT_EQ(savedBytes(), optionsBytes(1, 1, 0, 0, 0));

    frame({MENU_RIGHT});
    EXPECT_EQ(selectedValue(), "screen");
    EXPECT_EQ(onScreen.getNodeMask(), 1u);
    EXPECT_EQ(onShip.getNodeMask(), 0u);

    // Each escape closes one screen: first the options, then the pause menu, back into play.
    frame({MENU_ESCAPE});
    EXPECT_EQ(stack(), "play ingame_menu");
    frame({MENU_ESCAPE});
    EXPECT_EQ(stack(), "play");
}

// Without a window there is no viewport to lay the screens out in: they take the fallback size.
TEST(SettingsScreensWithoutAWindow, AreLaidOutAtTheFallbackSize)
{
    ScreenFixture fixture;
    osg::ref_ptr<osgViewer::Viewer> bare = new osgViewer::Viewer;
    bare->setSceneData(new osg::Group);
    // The test rests on this: a viewport would give the screens a size of its own.
    ASSERT_EQ(bare->getCamera()->getViewport(), nullptr);
    Ingame ingame(nullptr, "ingame", bare.get());
    auto* options = dynamic_cast<OptionsMenu*>(ingame.findState("options"));
    auto* controls = dynamic_cast<ControlMenu*>(ingame.findState("control_menu"));
    ASSERT_NE(options, nullptr);
    ASSERT_NE(controls, nullptr);
    const float w = kFallbackViewportWidth;
    const float h = kFallbackViewportHeight;
    // Vectors compare exactly, with no tolerance, so the expected values are worked out in float.
    // Labels start at 0.3 of the width, values and key bindings at 0.7.
    EXPECT_EQ(options->getLabels()->origin, osg::Vec3f(0.3f * w, 0.7f * h, 0.0f));
    EXPECT_EQ(options->getValues()->origin, osg::Vec3f(0.7f * w, 0.7f * h, 0.0f));
    EXPECT_EQ(controls->getBindingTexts()->origin, osg::Vec3f(0.7f * w, 0.7f * h, 0.0f));
}

}  // namespace
