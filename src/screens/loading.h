#pragma once

#include <osg/Geode>
#include <osgText/Text>

#include "app/warm_up_camera.h"
#include "app/ingame_state.h"

// The first screen: "please wait" with cycling dots while the world loads, one step a frame.
class Loading : public IngameState {
public:
    Loading(Fsm* parent, const std::string& name, World* world);

    void enter() override;
    void update(float dt) override;
    void exit() override;

    std::string getDotsText() const { return dotsText->getText().createUTF8EncodedString(); }

private:
    osg::ref_ptr<osgText::Text> waitText;
    osg::ref_ptr<osgText::Text> dotsText;
    osg::ref_ptr<osg::Geode> node;
    osg::ref_ptr<WarmUpCamera> warmUp;
    int dots = 0;
    float dotTimer = 0.0f;
    int frames = 0;
};
