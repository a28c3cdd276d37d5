#pragma once

#include <string>

#include <osg/Material>
#include <osg/PositionAttitudeTransform>
#include <osg/StateSet>
#include <osg/ref_ptr>

#include "app/animation_controller.h"
#include "enemies/enemy.h"

class CollisionBox;

// A spinning disk that cannot be destroyed. It stays at its place in the level; as the player
// comes near it closes and grows a wide, flat laser beam that damages the ship on contact. The
// beam's box is on from the reset, while the disk still waits.
class Disk : public Enemy {
public:
    // Acts this long before the player reaches the point distance in front of it.
    static constexpr float kLeadSeconds = 1.375f;
    // From closing to the beam's jump to full height, at speed factor 1.
    static constexpr float kClosingSeconds = 1.25f;
    // Beam width gained a second at speed factor 1, up to the widest.
    static constexpr float kBeamGrowth = 8.0f;
    static constexpr float kWidestBeam = 8.0f;
    static constexpr float kWaitingBeam = 0.5f;

    Disk(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    // Waiting and shown in its place, small beam with its box on, "idle" playing.
    void reset() override;
    void update(float dt) override;
    std::string getType() override;
    // Takes no damage.
    void hit(int kind, int damage) override;
    bool shouldAppear() override;

    CollisionBox* beamBox = nullptr;
    AnimationController animations;
    float animationTime = 0.0f;
    // Scaled by the speed factor, since the disk closed.
    float beamTimer = 0.0f;
    // Its scale is the beam's size.
    osg::ref_ptr<osg::PositionAttitudeTransform> beamNode;
    osg::ref_ptr<osg::StateSet> beamStateSet;
    osg::ref_ptr<osg::Material> beamMaterial;

private:
    // Advances the model's own animations; a disk whose model failed to load has none.
    void animate(float dt);
    void widenBeam(float dt);
};
