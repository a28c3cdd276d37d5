#pragma once

#include <osg/Node>

// The lasers' look on a gun's group: alpha blended over the scene (source alpha, one minus
// source alpha), unlit, writing no depth, drawn depth-sorted in render bin 1.
void applyLaserState(osg::Node* gun);
