#pragma once

#include <osg/Geode>
#include <osgText/Text>

#include "app/ingame_state.h"
#include "screens/cursor_blink.h"
#include "screens/menu.h"

// After a lost game: "Game Over", the game's statistics and a blinking "press any key". Saves
// a new best score, and leads on to the leaderboard at any input from half a second on.
class Gameover : public IngameState {
public:
    Gameover(Fsm* parent, const std::string& name, World* world);

    void enter() override;
    void update(float dt) override;
    void exit() override;

    void blinkCursor(float dt);
    // Raises the best score, then writes it to ".s" in the per-user folder; nothing without
    // that folder. The file is replaced whole or not at all.
    void saveBestScore(unsigned int score);

    Menu* getMenu() const { return menu.get(); }
    osg::Geode* getTextGeode() const { return textGeode.get(); }
    osgText::Text* getCursor() const { return cursor.get(); }

private:
    osg::ref_ptr<Menu> menu;
    osg::ref_ptr<osg::Geode> textGeode;
    float timer = 0.0f;
    osg::ref_ptr<osgText::Text> cursor;
    CursorBlink blink;
};
