#include "world/collision/world_look.h"

#include <osg/Group>
#include <osg/Transform>

#include "world/collision/world_matrix.h"

WorldLook::WorldLook(const osg::Node* node) : node_(node), visible_(visibleWorldMatrix(node, matrix_)) {}

bool WorldLook::matrixOf(const osg::Node* below, osg::Matrix& matrix) const
{
    // chain[0] is the node asked about, chain[length - 1] the looked-at node's child.
    const osg::Node* chain[maxWorldPathDepth];
    unsigned int length = 0;
    for (const osg::Node* link = below; link != node_; link = link->getParent(0)) {
        if (!link || link->getNumParents() != 1 || link->asCamera() || length == maxWorldPathDepth)
            return visibleWorldMatrix(below, matrix);
        chain[length++] = link;
    }
    if (!visible_)
        return false;
    for (unsigned int i = 0; i < length; ++i) {
        if (chain[i]->getNodeMask() == 0)
            return false;
    }
    // The steps the walk from the root takes below the looked-at node, in the same order.
    osg::Matrix accumulated = matrix_;
    for (unsigned int i = length; i-- > 0;) {
        if (const osg::Transform* transform = chain[i]->asTransform())
            transform->computeLocalToWorldMatrix(accumulated, nullptr);
    }
    matrix = accumulated;
    return true;
}
