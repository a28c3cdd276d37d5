#pragma once

#include <cstdint>

#include <osg/Camera>
#include <osg/Material>

#include "app/interpolator.h"

class World;

// A full-screen overlay whose opacity follows a tween: to opaque, to clear, or opaque and
// back as one sequence with a hold in between.
class Fade {
public:
    explicit Fade(World* world);

    // To opaque over 1.5 s, and opaque from then on.
    void fadeOut();
    // From opaque to clear over 2 s.
    void fadeIn();
    // To opaque over `in` seconds, opaque for `hold`, then clear over `out`.
    void startSequence(float in, float hold, float out);
    void update(float dt);
    // Whether a sequence is in its opaque hold.
    bool isHoldPhase() const;

    // The overlay's look; its alpha is the fade value.
    const osg::Material* getMaterial() const { return material_; }

private:
    enum Mode : int32_t { kToOpaque = 0, kToClear = 1, kSequence = 2 };
    enum Phase : int32_t { kIn = 0, kHold = 1, kOut = 2 };

    void build(World* world);
    void stepSequence(float dt);
    void setAlpha(float alpha);

    int32_t mode_ = kToOpaque;
    int32_t phase_ = kIn;
    float inDuration_ = 0.0f;
    float outDuration_ = 0.0f;
    float holdDuration_ = 0.0f;
    Interpolator<float> alpha_;
    osg::Material* material_ = nullptr;
    // The overlay, shown only while it is not clear.
    osg::Camera* camera_ = nullptr;
};
