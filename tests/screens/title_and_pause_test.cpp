/*
 * Follows the game from screen to screen, from the title into play, pause, game over and back, by
 * sending menu keys and comparing the names of the active screens. Several tests set more than one
 * key in a frame to pin down which of them wins. Others read the world beneath the screens, to see
 * that it moves in play, stands still in the pause and returns to the title level.
 */
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "screens/ingame.h"
#include "screens/ingame_menu.h"
#include "screens/outgame_menu.h"
#include "hero/hero.h"
#include "world/world.h"

namespace {

class Screens : public ScreensTest {
protected:
    // These initialisers run after the base constructor, so the screens already exist and loading
    // is over.
    OutgameMenu* title = dynamic_cast<OutgameMenu*>(ingame->findState("outgame_menu"));
    IngameMenu* pause = dynamic_cast<IngameMenu*>(ingame->findState("ingame_menu"));
};

TEST_F(Screens, LoadingEndsOnTheTitleFlyingThroughItsLevel)
{
    EXPECT_EQ(stack(), "outgame_menu");
    World* world = ingame->getWorld();
    EXPECT_EQ(world->currentLevel, world->getTitleLevel());
    const float before = world->getPlayerPosition().z();
    frame();
    // Flying forward lowers z, so a smaller value means that the frame moved the player.
    EXPECT_LT(world->getPlayerPosition().z(), before);
    EXPECT_EQ(title->getTitleNode()->getNodeMask(), 1u);
}

TEST_F(Screens, DownAndConfirmInOneFrameOnlyMoveTheSelection)
{
    frame({MENU_DOWN, MENU_CONFIRM});
    EXPECT_EQ(title->getMenu()->getSelectedText(), "controls");
    EXPECT_EQ(stack(), "outgame_menu");
}

TEST_F(Screens, QuitAndEscapeOnTheTitleEndTheProgram)
{
    // Four steps lead from the first item to the fifth, "quit".
    for (int i = 0; i < 4; ++i)
        frame({MENU_DOWN});
    ASSERT_EQ(title->getMenu()->getSelectedText(), "quit");
    frame({MENU_CONFIRM});
    EXPECT_FALSE(fixture.application.isRunning());

    // Quitting only cleared the flag, so it is set again to let escape prove itself separately.
    fixture.application.keepRunning();
    frame({MENU_ESCAPE});
    EXPECT_FALSE(fixture.application.isRunning());
}

TEST_F(Screens, PlayScrollsAndEscapePausesIt)
{
    frame({MENU_CONFIRM});
    ASSERT_EQ(stack(), "play");
    World* world = ingame->getWorld();
    EXPECT_EQ(world->scrollSpeed, 100.0f);
    const float before = world->getPlayerPosition().z();
    frame();
    EXPECT_LT(world->getPlayerPosition().z(), before);

    frame({MENU_ESCAPE});
    EXPECT_EQ(stack(), "play ingame_menu");
    EXPECT_EQ(world->sceneGroup->getNodeMask(), 0u);
    const float paused = world->getPlayerPosition().z();
    frame();
    EXPECT_EQ(world->getPlayerPosition().z(), paused);  // the game stands still

    frame({MENU_ESCAPE});
    EXPECT_EQ(stack(), "play");
    EXPECT_EQ(world->sceneGroup->getNodeMask(), 1u);
}

TEST_F(Screens, TheGameIsOverOnceTheShipHasDiedAndFadedOut)
{
    frame({MENU_CONFIRM});
    hero::Hero* ship = ingame->getWorld()->hero;
    ship->hit(osg::Vec3f(), "thing", 100);
    int frames = 0;
    // The screens are checked before each frame, so "play" must last until the ship reports kOver,
    // and "gameover" must follow in that same frame. The bound of 1000 frames is 16 s of game
    // time.
    while (ship->getState() != hero::Hero::kOver && frames < 1000) {
        EXPECT_EQ(stack(), "play");
        frame();
        ++frames;
    }
    EXPECT_EQ(stack(), "gameover");
    // At 0.016 s a frame, 2.5 s takes at least 157 frames: 156 give only 2.496 s.
    EXPECT_GT(frames * 0.016f, 2.5f) << "dying 0.5 s, then fading 2 s";
}

TEST_F(Screens, EscapeInTheFrameTheGameEndsWinsAndGameOverFollowsTheResume)
{
    frame({MENU_CONFIRM});
    // Setting the state directly skips the dying and the fade, so the end of the game and the
    // escape meet in one frame.
    ingame->getWorld()->hero->setState(hero::Hero::kOver);
    frame({MENU_ESCAPE});
    EXPECT_EQ(stack(), "play ingame_menu");
    frame({MENU_ESCAPE});
    EXPECT_EQ(stack(), "play");
    frame();
    EXPECT_EQ(stack(), "gameover");
}

TEST_F(Screens, PauseKeysTakeEscapeThenDownThenUpThenConfirm)
{
    frame({MENU_CONFIRM});
    frame({MENU_ESCAPE});
    ASSERT_EQ(stack(), "play ingame_menu");
    // Of the three only down acts, moving from "resume game" to "controls". In the next frame up
    // beats confirm, so the selection returns to "resume game" without resuming.
    frame({MENU_DOWN, MENU_UP, MENU_CONFIRM});
    EXPECT_EQ(pause->getMenu()->getSelectedText(), "controls");
    frame({MENU_UP, MENU_CONFIRM});
    EXPECT_EQ(pause->getMenu()->getSelectedText(), "resume game");
    EXPECT_EQ(stack(), "play ingame_menu");
    frame({MENU_ESCAPE, MENU_DOWN});
    EXPECT_EQ(stack(), "play");
}

TEST_F(Screens, ReturnToTitleLeavesTheTitleAsTheOnlyScreen)
{
    // The second round shows that a game can be started again from the title, and that the pause
    // menu opens on its first item: from the item chosen last time, four steps down would end
    // elsewhere.
    for (int game = 0; game < 2; ++game) {
        frame({MENU_CONFIRM});
        frame({MENU_ESCAPE});
        for (int i = 0; i < 4; ++i)
            frame({MENU_DOWN});
        ASSERT_EQ(pause->getMenu()->getSelectedText(), "return to title");
        frame({MENU_CONFIRM});
        EXPECT_EQ(stack(), "outgame_menu") << "game " << game;
        EXPECT_EQ(ingame->getWorld()->currentLevel, ingame->getWorld()->getTitleLevel());
    }
}

}  // namespace
