#pragma once

#include <string>

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Vec2>
#include <osgText/Text>

class World;

// The colour of every screen text, also the menus' highlight.
extern const osg::Vec4 kScreenTextColour;
extern const osg::Vec4 kBackdropColour;

// A text in the screens' colour, its font resolution matching its size, added to geode.
osgText::Text* addScreenText(osg::Geode* geode, const std::string& font, const osg::Vec3& position,
                             float size, osgText::Text::AlignmentType alignment,
                             const std::string& text = "");

// The same with the screens' dark outline.
osgText::Text* addOutlinedText(osg::Geode* geode, const std::string& font, const osg::Vec3& position,
                               float size, osgText::Text::AlignmentType alignment,
                               const std::string& text = "");

// A screen's title, hanging from position, with its drop shadow.
osgText::Text* addScreenTitle(osg::Geode* geode, const osg::Vec3& position, const std::string& text);

// A HUD camera drawing into the main camera's viewport, added to the world's overlay group.
osg::Camera* addOverlayCamera(World* world);

// The main camera's viewport when a screen is built: overlays are laid out in its pixels.
osg::Vec2 viewportSize(const World* world);
