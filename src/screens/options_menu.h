#pragma once

#include <string>

#include <osg/Geode>

#include "app/ingame_state.h"
#include "app/options.h"
#include "screens/menu.h"

// The settings screen over the title or the pause menu: music, effects, where the shield
// gauge shows, full screen and the window size, each saved at once.
class OptionsMenu : public IngameState {
public:
    OptionsMenu(Fsm* parent, const std::string& name, World* world);

    void enter() override;
    void update(float dt) override;
    void exit() override;

    Menu* getLabels() const { return labels.get(); }
    Menu* getValues() const { return values.get(); }
    osg::Geode* getTexts() const { return texts.get(); }

private:
    // Changes the selected setting; left and right matter only to the resolution.
    void change(bool left);

    osg::ref_ptr<Menu> labels;
    osg::ref_ptr<Menu> values;
    osg::ref_ptr<osg::Geode> texts;
};

std::string resolutionToString(Options::Resolution resolution);
