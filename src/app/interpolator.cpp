/*
 * Supplies the easing curves behind Interpolator: it divides the elapsed time by the duration and
 * scales its movement by the fraction returned here.
 */
#include "app/interpolator.h"

float smoothStep(float t, float d)
{
    if (t < 0.0f)
        return 0.0f;
    // Also a span of zero length: it is over at once.
    if (d <= t)
        return 1.0f;
    // Works on the time left: t = 1, d = 4 gives u = 0.75, bracket 0.84375 and result 0.15625.
    const float u = (d - t) / d;
    const float u2 = u * u;
    const float bracket = static_cast<float>(3.0 * u2 - 2.0 * u2 * u);
    return 1.0f - bracket;
}

void bounce(float t, float& result)
{
    constexpr double kFactor = 7.5625;
    if (t < 1 / 2.75) {
        result = static_cast<float>(kFactor * t * t);
        return;
    }
    float v;
    double height;
    if (t < 2 / 2.75) {
        v = static_cast<float>(t - 1.5 / 2.75);
        height = 0.75;
    } else if (t < 2.5 / 2.75) {
        v = static_cast<float>(t - 2.25 / 2.75);
        height = 0.9375;
    } else {
        v = static_cast<float>(t - 2.625 / 2.75);
        height = 0.984375;
    }
    result = static_cast<float>(kFactor * v * v + height);
}
