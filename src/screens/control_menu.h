#pragma once

#include <cstdint>
#include <string>

#include <osg/Geode>

#include "app/ingame_state.h"
#include "screens/menu.h"

// The bindings screen over the title or the pause menu: choose a command, press Enter, then
// the key, joystick button or joystick axis direction that is to drive it.
class ControlMenu : public IngameState {
public:
    enum Mode { kChoosing = 0, kWaiting = 1 };

    ControlMenu(Fsm* parent, const std::string& name, World* world);

    void enter() override;
    void update(float dt) override;
    void exit() override;

    // Appends one text per binding of the input.
    void refreshBindings();
    // Binds the selected command to this frame's first key press, button press or axis
    // pushed far enough, and saves "keyconfig"; waits on otherwise.
    void captureBinding();

    Menu* getLabels() const { return labels.get(); }
    Menu* getBindingTexts() const { return bindingTexts.get(); }
    osg::Geode* getTexts() const { return texts.get(); }
    int getMode() const { return mode; }

private:
    osg::ref_ptr<Menu> labels;
    osg::ref_ptr<Menu> bindingTexts;
    osg::ref_ptr<osg::Geode> texts;
    int32_t mode = kChoosing;
};
