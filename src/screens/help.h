#pragma once

#include <osg/Geode>

#include "app/ingame_state.h"

// One page of help over the title or the pause menu; any input from half a second on goes
// back to the screen below.
class Help : public IngameState {
public:
    Help(Fsm* parent, const std::string& name, World* world);

    void enter() override;
    void update(float dt) override;
    void exit() override;

    osg::Geode* getTextGeode() const { return textGeode.get(); }

private:
    float timer = 0.0f;
    osg::ref_ptr<osg::Geode> textGeode;
};
