/*
 * Culls a drawable only if it is a text whose letters are transparent and whose backdrop is absent
 * or transparent.
 */
#include "hero/hud/clear_text_cull.h"

#include <osgText/Text>

bool ClearTextCull::cull(osg::NodeVisitor*, osg::Drawable* drawable, osg::RenderInfo*) const
{
    const auto* text = dynamic_cast<const osgText::Text*>(drawable);
    if (!text || text->getColor().a() > 0.0f)
        return false;
    return text->getBackdropType() == osgText::Text::NONE || text->getBackdropColor().a() <= 0.0f;
}
