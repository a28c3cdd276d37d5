#pragma once

#include <string>
#include <vector>

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Group>
#include <osgText/Text>

// A vertical list of text items on a HUD camera, one of them highlighted. Built hidden; its
// owner shows and hides it. Screens recognise a choice by the selected item's text.
class Menu : public osg::Group {
public:
    explicit Menu(osg::Camera* camera);

    void addItem(const std::string& text);
    void reset();
    void next();
    void prev();
    std::string getSelectedText() const;
    void setSelectedText(const std::string& text);
    std::vector<osgText::Text*> getItems() const { return items; }
    int getSelected() const { return selected; }

    // The colours of the items and of the selected one, for every item.
    void setColours(const osg::Vec4f& normal, const osg::Vec4f& selected);

    // Where the first item stands; owners may move it before adding items.
    osg::Vec3f origin;

private:
    void select(int index);

    int selected = 0;
    std::vector<osgText::Text*> items;
    osg::ref_ptr<osg::Geode> geode;
    std::string fontName = "data/komatuna-p.ttf";
    osg::Vec4f normalColour{125.0f / 255.0f, 140.0f / 255.0f, 132.0f / 255.0f, 1.0f};
    osg::Vec4f selectedColour;
};
