/*
 * Finds a node's world matrix along the first path to a root on which no node has mask 0, then
 * splits it into translation, rotation and scale. The climb keeps its path in fixed arrays, so it
 * allocates nothing, and a refused result is reported by false alone.
 */
#include "world/collision/world_matrix.h"

#include <cmath>

#include <osg/Camera>
#include <osg/Transform>

namespace {

bool resetsAccumulation(const osg::Node* node)
{
    const osg::Camera* camera = node->asCamera();
    return camera && (camera->getReferenceFrame() != osg::Transform::RELATIVE_RF || camera->getNumParents() == 0);
}

// path[0] is the node, path[depth - 1] its root.
osg::Matrix accumulate(const osg::Node* const* path, unsigned int depth)
{
    // The search runs upwards from the node, so the nearest resetting camera counts, and its own
    // transform is left out. With one at index 2 of a path of 4, only nodes 1 and 0 add theirs, in
    // that order.
    unsigned int start = depth;
    for (unsigned int i = 0; i < depth; ++i) {
        if (resetsAccumulation(path[i])) {
            start = i;
            break;
        }
    }
    osg::Matrix matrix;
    for (unsigned int i = start; i-- > 0;) {
        if (const osg::Transform* transform = path[i]->asTransform())
            transform->computeLocalToWorldMatrix(matrix, nullptr);
    }
    return matrix;
}

bool isFinite(const osg::Vec3f& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

} // namespace

bool visibleWorldMatrix(const osg::Node* node, osg::Matrix& matrix)
{
    if (!node || node->getNodeMask() == 0)
        return false;

    // A depth-first climb: nextParent holds, for each node on the path, the parent to try next. If
    // parent 0 is hidden, parent 1 is tried; when a node has none left, the climb steps back to
    // the node below it.
    const osg::Node* path[maxWorldPathDepth];
    unsigned int nextParent[maxWorldPathDepth];
    path[0] = node;
    nextParent[0] = 0;
    unsigned int depth = 1;
    while (depth > 0) {
        const osg::Node* top = path[depth - 1];
        if (top->getNumParents() == 0) {
            matrix = accumulate(path, depth);
            return true;
        }
        const unsigned int index = nextParent[depth - 1]++;
        if (index >= top->getNumParents()) {
            --depth;
            continue;
        }
        const osg::Node* parent = top->getParent(index);
        // A path that would outgrow the arrays is given up like a hidden one, so other parents
        // still get their turn.
        if (parent->getNodeMask() == 0 || depth == maxWorldPathDepth)
            continue;
        path[depth] = parent;
        nextParent[depth] = 0;
        ++depth;
    }
    return false;
}

bool visibleWorldMatrix(const osg::Node* node, const osg::Node* standIn, osg::Matrix& matrix)
{
    return visibleWorldMatrix(node, matrix) || visibleWorldMatrix(standIn, matrix);
}

bool isUsablePlacement(const Placement& placement)
{
    const osg::Vec4d rotation = placement.rotation.asVec4();
    return isFinite(placement.translation) && isFinite(placement.scale) && std::isfinite(rotation.x())
        && std::isfinite(rotation.y()) && std::isfinite(rotation.z()) && std::isfinite(rotation.w())
        && placement.scale.x() != 0.0f && placement.scale.y() != 0.0f && placement.scale.z() != 0.0f;
}

// placement is overwritten even when the answer is false, so use it only after true.
bool decomposePlacement(const osg::Matrix& matrix, Placement& placement)
{
    osg::Quat scaleOrientation;
    matrix.decompose(placement.translation, placement.rotation, placement.scale, scaleOrientation);
    return isUsablePlacement(placement);
}
