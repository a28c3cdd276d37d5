#pragma once

#include <osg/NodeCallback>

// Cull callback of a group of overlay cameras: a camera none of whose children is shown draws
// nothing, yet would still clear the depth buffer over the whole window. It is left out of the
// frame; the shown ones are culled as usual.
class EmptyOverlayCull : public osg::NodeCallback {
public:
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;
};
