/*
 * Takes over the view while a game is paused, and steps aside for the screens pushed above it.
 */
#pragma once

#include <osg/Geode>

#include "app/ingame_state.h"
#include "screens/menu.h"

// The pause screen, pushed over a running game.
class IngameMenu : public IngameState {
public:
    IngameMenu(Fsm* parent, const std::string& name, World* world);

    void enter() override;
    void update(float dt) override;
    void exit() override;
    bool pause() override;
    void resume() override;

    Menu* getMenu() const { return menu.get(); }

private:
    void choose(const std::string& item);
    void show(bool shown);

    // Holds the game's background colour between enter and exit; before the first enter it means
    // nothing.
    osg::Vec4f savedClearColour{0.0f, 0.0f, 0.0f, 0.0f};
    osg::ref_ptr<Menu> menu;
    osg::ref_ptr<osg::Geode> titleNode;
};
