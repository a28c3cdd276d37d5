#pragma once

#include <osg/Matrix>
#include <osg/Node>

// One look at a node's visible world matrix, serving that node and the nodes below it for as
// long as nothing at or above the node moves or changes its mask. An object takes it once it
// has moved its upper nodes for the frame; the nodes it still turns or moves below follow in
// a walk that stops at the looked-at node instead of going on to the root.
class WorldLook {
public:
    explicit WorldLook(const osg::Node* node);

    // What visibleWorldMatrix(below, matrix) answers now, for the looked-at node or a node under
    // it through nodes of one parent each, none of them a camera; any other node is looked at
    // from the root. False, and matrix alone, without a visible world matrix.
    bool matrixOf(const osg::Node* below, osg::Matrix& matrix) const;

private:
    const osg::Node* node_;
    osg::Matrix matrix_;
    bool visible_;
};
