#pragma once

#include <memory>
#include <string>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <osg/PositionAttitudeTransform>
#include <osg/Quat>
#include <osg/ref_ptr>

#include "app/interpolator.h"
#include "enemies/enemy.h"

class CollisionBox;

// The twin-core boss's cannon: a glass body the player shoots and, while it fires, a ray
// that grows out of it, pulses and sweeps across the screen until the body has taken
// maxHitPoints of damage. It never explodes from hits; at the boss's death its body fades out.
class Beam : public Enemy {
public:
    static constexpr float kMaxHitPoints = 1250.0f;
    static constexpr float kShortRay = 0.1f;
    static constexpr float kLongRay = 5.0f;
    static constexpr float kNarrowRay = 1.0f;
    static constexpr float kWideRay = 1.2f;
    // One swell or shrink of the ray's width.
    static constexpr float kPulseSeconds = 0.1f;
    // Colour components lost a second by the fade-out.
    static constexpr float kFadeRate = 0.8f;

    explicit Beam(Level* level);

    osg::Node* getBodyNode() override;
    // Full hit points, the ray hidden, the flash and the fade undone.
    void reset() override;
    void restore() override;
    // Every frame, whatever the states.
    void update(float dt) override;
    std::string getType() override;
    // Counts while the hit points last; the last one shrinks the ray.
    void hit(int kind, int damage) override;
    // The ray only.
    void setVisible(bool on) override;
    float getSpeedFactor() override;
    // Starts the fade-out.
    void explode() override;

    // The ray grows, its boxes on, at full hit points.
    void fireCannon();
    // The ray shrinks, its boxes off.
    void stopCannon();
    // Starts the sweep pattern from its first aim.
    void aimCannon();
    void updateSweep(float dt);
    void fadeFlash(float dt);
    void fadeOut(float dt);

    // The ray's width.
    Interpolator<float> pulseTween;
    // The ray's length.
    Interpolator<float> lengthTween;
    Interpolator<osg::Quat> sweepTween;
    int sweepStep = 0;
    CollisionBox* damageBox = nullptr;
    // Hurts the ship's body only.
    CollisionBox* rayBox = nullptr;
    float maxHitPoints = kMaxHitPoints;
    osg::ref_ptr<osg::PositionAttitudeTransform> rayNode;
    osg::ref_ptr<osg::PositionAttitudeTransform> rayMount;

private:
    void placeBoxes();
    // Both flash colours toward their targets by step; true once both are on them.
    bool fadeColours(osg::Vec4 diffuseTarget, osg::Vec4 emissionTarget, float step);

    std::unique_ptr<btBoxShape> rayShape;
};
