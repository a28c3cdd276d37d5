#pragma once

#include <array>

#include <osg/Array>
#include <osg/Geometry>

#include "world/scenery/ob_loop.h"

// An animated wave surface, a grid of points that leapfrogs ahead in a boss level, whose
// track has no end until the boss is destroyed. White without a wire-frame copy in the
// building levels and stage 1, blue with one elsewhere.
class Sea : public ObLoop {
public:
    static constexpr int columns_ = 25;
    static constexpr int rows_ = 50;
    static constexpr int cellSize_ = 10;
    static constexpr float amplitude_ = 5.0f;

    Sea(Level* level, osg::Matrixd matrix);

    void buildGeometry();
    Obj* clone() override;
    // Only a boss level's sea jumps; every sea's waves run.
    void update(float dt) override;
    std::string getType() override;
    // Two grid depths ahead once the player is 100 units past the sea's far edge.
    void recycle(float dt) override;

    bool white_ = false;
    float phase_ = 0.0f;
    // Owned by the grid geometry.
    osg::Vec3Array* vertices_ = nullptr;
    osg::Vec4Array* colours_ = nullptr;
    osg::Vec4f baseColour_;
    osg::Geometry* geometry_ = nullptr;

private:
    // Sets every point's height for phase_ and, when tint is set, its colour.
    void raiseWaves(bool tint);

    // The wave at (i, j) is columnSines_[i] × rowCosines_[j]: 75 sines instead of 2500.
    std::array<float, columns_> columnSines_{};
    std::array<float, rows_> rowCosines_{};
};
