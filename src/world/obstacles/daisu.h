#pragma once

#include <array>

#include <osg/PositionAttitudeTransform>
#include <osg/Quat>
#include <osg/Vec3f>
#include <osg/ref_ptr>

#include "app/interpolator.h"
#include "world/obstacles/obstacle.h"

class CollisionBox;

// Two blocks on opposite corners of a square that, when movable, wait and then roll on to the
// next corner clockwise, each turning half a revolution on the way.
class Daisu : public Obstacle {
public:
    enum : unsigned short { kWaiting = 0, kRolling = 1 };
    static constexpr int kBlocks = 2;

    Daisu(Level* level, const osg::Matrixd& matrix);

    osg::Node* getBodyNode() override;
    Obj* clone() override;
    void reset() override;
    // At rest, with its boxes off.
    void restore() override;
    void update(float dt) override;
    std::string getType() override;
    void move(float dt) override;

    std::array<osg::ref_ptr<osg::PositionAttitudeTransform>, kBlocks> blocks_;
    std::array<osg::Vec3f, 4> corners_;
    std::array<int, kBlocks> corner_;
    std::array<CollisionBox*, kBlocks> blockBoxes_;
    std::array<Interpolator<osg::Vec3f>, kBlocks> positionTweens_;
    std::array<Interpolator<osg::Quat>, kBlocks> attitudeTweens_;

private:
    // Starts each block's roll toward its next corner.
    void startRoll(float seconds);
    void placeBoxes();
};
