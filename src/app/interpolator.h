#pragma once

#include <osg/Quat>

#include <cstdint>
#include <type_traits>

// The smooth curve 3s^2 - 2s^3 of s = t / d: 0 before the span, 1 from its end on.
float smoothStep(float t, float d);
// The four-arc bounce ease-out of t in 0..1.
void bounce(float t, float& result);

// A value moved from one end to the other over time, advanced by its owner's update.
// Ends exactly on the target and sets finished; active stays set until the owner clears it.
// Instantiated for float, osg::Vec3f, osg::Vec4f and osg::Quat.
template <class T>
class Interpolator {
public:
    enum Mode : int32_t { kLinear = 0, kSmooth = 1, kBounceIn = 5 };  // bounce-in: float only

    void start(T startValue, T target, float seconds, int curve)
    {
        from = startValue;
        to = target;
        current = startValue;
        duration = seconds;
        elapsed = 0.0f;
        mode = curve;
        active = true;
        finished = false;
    }

    void update(float dt)
    {
        if (!active)
            return;
        elapsed += dt;
        if (duration <= elapsed) {
            current = to;
            finished = true;
            return;
        }
        const float f = fraction();
        if constexpr (std::is_same_v<T, osg::Quat>)
            current.slerp(f, from, to);
        else
            current = from + (to - from) * f;
    }

    T from{};
    T to{};
    T current{};
    float duration = 0.0f;
    float elapsed = 0.0f;
    int32_t mode = kLinear;
    bool active = false;
    bool finished = true;  // also before the first start

private:
    float fraction() const
    {
        if (mode == kSmooth)
            return smoothStep(elapsed, duration);
        const float s = elapsed / duration;
        if constexpr (std::is_same_v<T, float>) {
            if (mode == kBounceIn) {
                float eased;
                bounce(1.0f - s, eased);
                return 1.0f - eased;
            }
        }
        return s;
    }
};
