#include "world/collision/placement_cache.h"

namespace {

// The leading size x size blocks, element by element: a NaN equals nothing, so a matrix
// holding one is always taken apart, and refused.
bool sameElements(const osg::Matrix& a, const osg::Matrix& b, int size)
{
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            if (a(row, column) != b(row, column))
                return false;
        }
    }
    return true;
}

} // namespace

PlacementCache::Outcome PlacementCache::take(const osg::Matrix& matrix)
{
    if (known_ && sameElements(matrix, matrix_, 4))
        return kUnchanged;
    Placement placement;
    if (known_ && sameElements(matrix, matrix_, 3)) {
        placement = placement_;
        placement.translation = osg::Vec3f(matrix.getTrans());
        if (!isUsablePlacement(placement))
            return kRefused;
    } else if (!decomposePlacement(matrix, placement)) {
        return kRefused;
    }
    matrix_ = matrix;
    placement_ = placement;
    known_ = true;
    return kChanged;
}
