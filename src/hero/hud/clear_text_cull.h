#pragma once

#include <osg/Drawable>

// Cull callback of a text that fades out: while neither its letters nor its backdrop can be
// seen, both wholly transparent, the text is left out of the frame.
class ClearTextCull : public osg::DrawableCullCallback {
public:
    using osg::DrawableCullCallback::cull;
    bool cull(osg::NodeVisitor* visitor, osg::Drawable* drawable, osg::RenderInfo* renderInfo) const override;
};
