/*
 * Walks a group's children during culling and passes on only overlays with at least one child that
 * the visitor's traversal mask lets through; a node that is no group is traversed as usual.
 */
#include "world/empty_overlay_cull.h"

#include <osg/Group>
#include <osg/NodeVisitor>

namespace {

bool showsSomething(osg::Node* overlay, osg::Node::NodeMask traversalMask)
{
    const osg::Group* group = overlay->asGroup();
    if (!group)
        return true;
    for (unsigned i = 0; i < group->getNumChildren(); ++i)
        if ((group->getChild(i)->getNodeMask() & traversalMask) != 0)
            return true;
    // An overlay without children ends here too and is skipped.
    return false;
}

}  // namespace

void EmptyOverlayCull::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    osg::Group* overlays = node->asGroup();
    if (!overlays) {
        traverse(node, visitor);
        return;
    }
    for (unsigned i = 0; i < overlays->getNumChildren(); ++i) {
        osg::Node* overlay = overlays->getChild(i);
        if (showsSomething(overlay, visitor->getTraversalMask()))
            overlay->accept(*visitor);
    }
}
