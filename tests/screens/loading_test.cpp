/*
 * Tests the loading screen, which loads the world a step per frame and then gives way to the
 * title. The fixture enters Ingame, which puts the loading screen on top, and the tests advance it
 * by calling update with chosen frame times. They check the moving dots, leaving early, the end of
 * loading and what is drawn meanwhile.
 */
#include <gtest/gtest.h>

#include <memory>
#include <osgText/Text>

#include "screen_fixture.h"
#include "screens/ingame.h"
#include "screens/loading.h"
#include "support/drawn_frame.h"
#include "world/world.h"

namespace {

class LoadingScreen : public testing::Test {
protected:
    LoadingScreen() : ingame(std::make_unique<Ingame>(nullptr, "ingame", fixture.viewer.get()))
    {
        // Capturing starts before entering and is ended by the destructor. GoogleTest allows one
        // capture of stderr at a time, so each start needs its end before the next test.
        testing::internal::CaptureStderr();  // no data here: loading reports missing files
        ingame->enter();
        loading = dynamic_cast<Loading*>(ingame->topState());
    }
    ~LoadingScreen() override { testing::internal::GetCapturedStderr(); }

    // Declared before ingame, which is built from its viewer: members are made in this order and
    // destroyed in reverse, so the viewer outlives the screens.
    ScreenFixture fixture;
    std::unique_ptr<Ingame> ingame;
    Loading* loading = nullptr;
};

TEST_F(LoadingScreen, IngameStartsIntoLoadingWithAllTenScreens)
{
    ASSERT_NE(loading, nullptr);
    for (const char* name : {"control_menu", "outgame_menu", "gameover", "leaderboard", "loading",
                             "play", "ingame_menu", "intro", "help", "options"})
        EXPECT_NE(ingame->findState(name), nullptr) << name;
    EXPECT_EQ(ingame->getWorld()->sceneGroup->getNodeMask(), 0u);
    EXPECT_EQ(ingame->getWorld()->overlayGroup->getNodeMask(), 1u);
}

TEST_F(LoadingScreen, DotsCycleEveryHalfSecond)
{
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getDotsText(), "...");
    // The dots change once more than half a second has gathered: 0.25 and 0.25 leave them alone,
    // 0.01 more changes them, and 0.3 with 0.21 does so again. The first change goes from three
    // dots to one, while later on three dots are followed by none.
    const struct {
        float dt;
        const char* dots;
    } frames[] = {{0.25f, "..."}, {0.25f, "..."}, {0.01f, "."},   {0.3f, "."},
                  {0.21f, ".."},  {0.51f, "..."}, {0.51f, ""},    {0.51f, "."}};
    for (const auto& frame : frames) {
        ingame->update(frame.dt);
        EXPECT_EQ(loading->getDotsText(), frame.dots);
    }
}

TEST_F(LoadingScreen, EscapeQuitsAtOnceEvenInTheFirstFrame)
{
    fixture.press(MENU_ESCAPE);
    // 0.6 s would be enough to change the dots, so their staying the same shows that the update
    // stopped at the Escape.
    ingame->update(0.6f);
    EXPECT_FALSE(fixture.application.isRunning());
    EXPECT_EQ(loading->getDotsText(), "...");  // nothing else happened
    EXPECT_EQ(ingame->topState(), loading);
}

TEST_F(LoadingScreen, LoadsEverythingThenChangesToTheTitle)
{
    int frames = 0;
    // The limit turns a load that never finishes into a failed check instead of an endless loop.
    while (ingame->topState() == loading && frames < 1000) {
        ingame->update(0.016f);
        ++frames;
    }
    EXPECT_EQ(ingame->topState(), ingame->findState("outgame_menu"));
    EXPECT_EQ(ingame->getWorld()->getStages().size(), 7u);
    // The first frame loads nothing; the last resource step and the first level step share one.
    EXPECT_GT(frames, 8);
    EXPECT_TRUE(fixture.application.isRunning());
}

// While the world loads into the hidden scene group, a frame draws the two texts alone, in
// the loading screen's overlay: no level, no ship, no other screen's empty overlay camera.
TEST_F(LoadingScreen, EveryFrameDrawsOnlyItsTwoTexts)
{
    SceneCull scene(fixture.viewer->getSceneData());
    int frames = 0;
    while (ingame->topState() == loading && frames < 1000) {
        ingame->update(0.016f);
        // The frame that finishes loading already has the title on top, which draws other things,
        // so it is left out.
        if (ingame->topState() != loading)
            break;
        const DrawnFrame frame = scene.cullFrom(*fixture.viewer->getCamera());
        // Stages are counted apart from drawables because an empty camera adds a stage and nothing
        // to draw. A fatal assertion stops at the first bad frame instead of repeating itself for
        // the rest.
        ASSERT_EQ(frame.stages, 2) << "frame " << frames;
        ASSERT_EQ(frame.drawables.size(), 2u) << "frame " << frames;
        for (const osg::Drawable* drawable : frame.drawables) {
            const auto* text = dynamic_cast<const osgText::Text*>(drawable);
            ASSERT_NE(text, nullptr);
            const std::string shown = text->getText().createUTF8EncodedString();
            EXPECT_TRUE(shown == "please wait" || shown == loading->getDotsText()) << shown;
        }
        ++frames;
    }
    EXPECT_EQ(ingame->topState(), ingame->findState("outgame_menu"));
}

}  // namespace
