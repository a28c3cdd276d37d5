#pragma once

#include <osg/Matrix>
#include <osg/Node>
#include <osg/Quat>
#include <osg/Vec3f>

// Parent chains longer than this are not followed.
constexpr unsigned int maxWorldPathDepth = 64;

// The node's world matrix along its first visible path to a root, in the order in which
// osg::Node::getWorldMatrices lists paths (first parent first, depth first). A path through a
// node with mask 0, the node itself included, does not count, nor does a path deeper than
// maxWorldPathDepth. Cameras are treated as osg::computeLocalToWorld treats them: an
// absolute-reference or parentless camera drops everything above it. A node without parents
// answers its own local matrix (identity unless it is a transform). Answers false, and leaves
// matrix alone, when no visible path exists. Allocates nothing.
bool visibleWorldMatrix(const osg::Node* node, osg::Matrix& matrix);

// As above, falling back on the stand-in's matrix when the node has none: guns aim at, steer
// toward and judge by the place a hidden ship would be. A null stand-in is none.
bool visibleWorldMatrix(const osg::Node* node, const osg::Node* standIn, osg::Matrix& matrix);

// A world matrix taken apart; the scale orientation plays no part.
struct Placement {
    osg::Vec3f translation;
    osg::Quat rotation;
    osg::Vec3f scale;
};

// False when a part is non-finite (a NaN or infinite element) or a scale is zero: neither
// must reach the physics library, whose shapes cannot come back from a zero scale.
bool isUsablePlacement(const Placement& placement);

// The matrix taken apart; false when the parts are not usable, as above.
bool decomposePlacement(const osg::Matrix& matrix, Placement& placement);
