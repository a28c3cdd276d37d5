#pragma once

#include <osg/PositionAttitudeTransform>
#include <osg/Vec3f>
#include <osg/ref_ptr>

#include "world/obstacles/obstacle.h"

// A row of num cubes along x, spinning about a random axis through the first. It has no body
// node: nothing fades it and nothing locks onto it.
class ObstacleCube : public Obstacle {
public:
    // A bound on the record's count.
    static constexpr int kMaxCubes = 64;

    ObstacleCube(Level* level, const osg::Matrixd& matrix);

    void reset() override;
    void update(float dt) override;
    std::string getType() override;
    // The row of num_ cubes with their boxes, and a new spin axis.
    void buildParts() override;
    // The row and its boxes.
    void clearParts() override;

    float spacing_ = 5.0f;
    osg::Vec3f cubeScale_{2.0f, 2.0f, 2.0f};
    float spinSpeed_;
    osg::Vec3f spinAxis_{0.0f, 0.0f, 1.0f};
    osg::ref_ptr<osg::PositionAttitudeTransform> ring_;
};
