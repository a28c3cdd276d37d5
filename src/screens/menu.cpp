/*
 * Stacks texts downwards from origin and keeps one of them in the highlight colour. Moves go
 * through select, which recolours the old and the new item and ignores an empty list, so next and
 * prev need no check of their own. The geode owns the texts; items holds plain pointers to them in
 * order.
 */
#include "screens/menu.h"

#include "app/scene_builders.h"
#include "screens/screen_text.h"

namespace {

constexpr float kLineHeight = 20.0f;

}  // namespace

Menu::Menu(osg::Camera* camera) : selectedColour(kScreenTextColour)
{
    const osg::Vec2 size = viewportSize(camera->getViewport());
    origin = osg::Vec3f(0.5f * size.x(), 0.4f * size.y(), 0.0f);
    geode = new osg::Geode;
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    addChild(geode);
    camera->addChild(this);
    setNodeMask(0);
}

void Menu::addItem(const std::string& text)
{
    // origin is read for each item as it is added, so the third stands 40 below it and moving it
    // later shifts nothing.
    const float below = kLineHeight * static_cast<float>(items.size());
    osgText::Text* item = addScreenText(geode, fontName, origin - osg::Vec3f(0.0f, below, 0.0f),
                                        20.0f, osgText::Text::CENTER_BOTTOM_BASE_LINE, text);
    item->setBackdropType(osgText::Text::OUTLINE);
    item->setBackdropColor(kBackdropColour);
    // Tested before the push: the first item starts highlighted, in line with selected being 0.
    item->setColor(items.empty() ? selectedColour : normalColour);
    items.push_back(item);
}

void Menu::select(int index)
{
    if (items.empty())
        return;
    items[selected]->setColor(normalColour);
    selected = index;
    items[selected]->setColor(selectedColour);
}

void Menu::setColours(const osg::Vec4f& normal, const osg::Vec4f& selected)
{
    normalColour = normal;
    selectedColour = selected;
    // this-> is needed below, as the colour parameter hides the index.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setColor(static_cast<int>(i) == this->selected ? selectedColour : normalColour);
}

void Menu::reset()
{
    select(0);
}

void Menu::next()
{
    select(selected + 1 < static_cast<int>(items.size()) ? selected + 1 : 0);
}

void Menu::prev()
{
    select(selected > 0 ? selected - 1 : static_cast<int>(items.size()) - 1);
}

std::string Menu::getSelectedText() const
{
    if (items.empty())
        return "";
    return items[selected]->getText().createUTF8EncodedString();
}

void Menu::setSelectedText(const std::string& text)
{
    if (items.empty())
        return;
    items[selected]->setText(text);
}
