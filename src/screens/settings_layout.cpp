/*
 * Lays out two empty menus, a title and a help text on one overlay camera, then shows or hides
 * them as a set. The caller adds the items, after the origins have been placed here, and keeps the
 * returned references for showSettings.
 */
#include "screens/settings_layout.h"

#include "screens/screen_text.h"
#include "world/world.h"

SettingsLayout buildSettingsLayout(World* world, const std::string& title, const std::string& help,
                                   float helpMargin)
{
    const osg::Vec2 size = viewportSize(world);
    const float w = size.x();
    const float h = size.y();
    osg::Camera* camera = addOverlayCamera(world);

    SettingsLayout layout;
    layout.labels = new Menu(camera);
    layout.labels->origin = osg::Vec3f(0.3f * w, 0.7f * h, 0.0f);
    layout.values = new Menu(camera);
    // The same height as the labels, so equal rows line up.
    layout.values->origin = osg::Vec3f(0.7f * w, 0.7f * h, 0.0f);

    layout.texts = new osg::Geode;
    camera->addChild(layout.texts);
    layout.texts->setNodeMask(0);
    addScreenTitle(layout.texts, osg::Vec3(0.5f * w, h - 30.0f, 0.0f), title);
    osgText::Text* helpText = addOutlinedText(layout.texts, "data/bfont.ttf", osg::Vec3(0.5f * w, 40.0f, 0.0f),
                                              18.0f, osgText::Text::CENTER_BOTTOM_BASE_LINE, help);
    // A width of 800 and a margin of 40 wrap the help at 760.
    helpText->setMaximumWidth(w - helpMargin);
    return layout;
}

void showSettings(World* world, Menu* labels, Menu* values, osg::Geode* texts, bool shown)
{
    if (shown) {
        // Done on showing alone: on hiding, the screen below still needs the overlay and decides
        // about the scene.
        world->sceneGroup->setNodeMask(0);
        world->overlayGroup->setNodeMask(1);
    }
    const unsigned mask = shown ? 1 : 0;
    labels->setNodeMask(mask);
    values->setNodeMask(mask);
    texts->setNodeMask(mask);
}
