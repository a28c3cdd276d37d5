#pragma once

#include <osg/Matrix>

#include "world/collision/world_matrix.h"

// The last world matrix a set of boxes was placed from, taken apart. Taking a matrix apart is
// the dear part of a placement: a matrix that did not change needs none, and one that only
// moved keeps the rotation and scale, which come from its upper 3x3 alone.
class PlacementCache {
public:
    enum Outcome {
        // The boxes already stand where the matrix puts them.
        kUnchanged,
        // placement() holds the matrix's parts: the boxes are to be placed anew.
        kChanged,
        // As decomposePlacement refuses it; nothing is remembered.
        kRefused,
    };

    // The matrix taken apart as decomposePlacement would, and remembered unless refused.
    Outcome take(const osg::Matrix& matrix);
    // The next matrix is taken apart whatever it is.
    void forget() { known_ = false; }

    const Placement& placement() const { return placement_; }

private:
    osg::Matrix matrix_;
    Placement placement_;
    bool known_ = false;
};
