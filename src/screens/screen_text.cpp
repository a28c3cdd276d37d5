/*
 * Holds the text style and the overlay setup that the screens share. addOutlinedText and
 * addScreenTitle both start from addScreenText and then add a backdrop, so a change to its colour,
 * font resolution or depth setting reaches all three. The camera and size helpers read the
 * viewer's viewport at the time of the call.
 */
#include "screens/screen_text.h"

#include "app/scene_builders.h"
#include "world/world.h"

// Both colours are built during static initialisation, so another file's static initialisers must
// not rely on them.
const osg::Vec4 kScreenTextColour(242.0f / 255.0f, 237.0f / 255.0f, 220.0f / 255.0f, 1.0f);
const osg::Vec4 kBackdropColour(0.2f, 0.2f, 0.2f, 1.0f);

osgText::Text* addScreenText(osg::Geode* geode, const std::string& font, const osg::Vec3& position,
                             float size, osgText::Text::AlignmentType alignment,
                             const std::string& text)
{
    auto* label = new osgText::Text;
    // The geode takes its reference here and the returned raw pointer is borrowed: it stays valid
    // as long as the geode or a ref_ptr of the caller's holds the text.
    geode->addDrawable(label);
    label->setAlignment(alignment);
    label->setFont(font);
    label->setPosition(position);
    label->setText(text);
    label->setCharacterSize(size);
    // The cast drops fractions: a size of 12.5 gives a glyph resolution of 12 by 12.
    label->setFontResolution(static_cast<unsigned>(size), static_cast<unsigned>(size));
    label->setColor(kScreenTextColour);
    // One pass: a second one writing the text's depth doubles what the text costs, and only
    // lets the invisible margin of one text's glyphs cut the outline of a text drawn after it.
    label->setEnableDepthWrites(false);
    return label;
}

osgText::Text* addOutlinedText(osg::Geode* geode, const std::string& font, const osg::Vec3& position,
                               float size, osgText::Text::AlignmentType alignment,
                               const std::string& text)
{
    osgText::Text* label = addScreenText(geode, font, position, size, alignment, text);
    label->setBackdropType(osgText::Text::OUTLINE);
    label->setBackdropColor(kBackdropColour);
    return label;
}

osgText::Text* addScreenTitle(osg::Geode* geode, const osg::Vec3& position, const std::string& text)
{
    osgText::Text* title =
        addScreenText(geode, "data/bfont.ttf", position, 22.0f, osgText::Text::CENTER_TOP, text);
    title->setBackdropType(osgText::Text::DROP_SHADOW_BOTTOM_RIGHT);
    title->setBackdropColor(kBackdropColour);
    title->setBackdropOffset(0.14f);
    return title;
}

osg::Camera* addOverlayCamera(World* world)
{
    osg::Camera* camera = createHudCamera(world->viewer->getCamera()->getViewport(), 0);
    // From here on the camera is shown and hidden with overlayGroup's mask.
    world->overlayGroup->addChild(camera);
    return camera;
}

osg::Vec2 viewportSize(const World* world)
{
    // Passing the viewport selects another overload, so this does not call itself.
    return viewportSize(world->viewer->getCamera()->getViewport());
}
