#include "screens/screen_text.h"

#include "world/world.h"

const osg::Vec4 kScreenTextColour(242.0f / 255.0f, 237.0f / 255.0f, 220.0f / 255.0f, 1.0f);
const osg::Vec4 kBackdropColour(0.2f, 0.2f, 0.2f, 1.0f);

osgText::Text* addScreenText(osg::Geode* geode, const std::string& font, const osg::Vec3& position,
                             float size, osgText::Text::AlignmentType alignment,
                             const std::string& text)
{
    auto* label = new osgText::Text;
    geode->addDrawable(label);
    label->setAlignment(alignment);
    label->setFont(font);
    label->setPosition(position);
    label->setText(text);
    label->setCharacterSize(size);
    label->setFontResolution(static_cast<unsigned>(size), static_cast<unsigned>(size));
    label->setColor(kScreenTextColour);
    return label;
}

osg::Vec2 viewportSize(const World* world)
{
    const osg::Viewport* viewport = world->viewer->getCamera()->getViewport();
    return osg::Vec2(static_cast<float>(viewport->width()), static_cast<float>(viewport->height()));
}
