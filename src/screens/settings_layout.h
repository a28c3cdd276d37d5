#pragma once

#include <string>

#include <osg/Geode>

#include "screens/menu.h"

class World;

// What the options and controls screens share: the names in a column at 0.3 of the width,
// their values in one at 0.7, a title and a help text, all hidden until the screen shows them.
struct SettingsLayout {
    osg::ref_ptr<Menu> labels;
    osg::ref_ptr<Menu> values;
    osg::ref_ptr<osg::Geode> texts;
};

// The help's lines wrap at the window's width less helpMargin.
SettingsLayout buildSettingsLayout(World* world, const std::string& title, const std::string& help,
                                   float helpMargin);

// Shows the screen in place of the scene, or hides it, leaving the view to the screen below.
void showSettings(World* world, Menu* labels, Menu* values, osg::Geode* texts, bool shown);
