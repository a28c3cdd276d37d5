/*
 * Takes a target as aimable when its body node has a visible world matrix.
 */
#include "world/target.h"

#include "world/collision/world_matrix.h"

Target::Target(const osg::Matrixd& matrix) : Obj(matrix) {}

bool Target::isTargetable()
{
    osg::Matrix matrix;
    return visibleWorldMatrix(getBodyNode(), matrix);
}
