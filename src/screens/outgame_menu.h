#pragma once

#include <osg/Geode>
#include <osgText/Text>

#include "app/ingame_state.h"
#include "screens/menu.h"

// The title screen: the world flies through the title level behind the game's name and its
// menu, and the title music comes 1.5 s after entering and 7 s after each end.
class OutgameMenu : public IngameState {
public:
    OutgameMenu(Fsm* parent, const std::string& name, World* world);

    void enter() override;
    void update(float dt) override;
    void exit() override;
    bool pause() override;
    void resume() override;

    Menu* getMenu() const { return menu.get(); }
    osg::Node* getTitleNode() const { return titleNode.get(); }

private:
    void updateMusic(float dt);
    void choose(const std::string& item);

    osg::ref_ptr<Menu> menu;
    osg::ref_ptr<osgText::Text> titleText;
    osg::ref_ptr<osgText::Text> creditsText;
    osg::ref_ptr<osg::Geode> titleNode;
    float musicDelay = 0.0f;
    int musicWaiting = 0;
};
