#pragma once

// How many projectiles a stretch of time allows at a rate per second.
class Counter {
public:
    // Rate 0: one on every call. Otherwise the elapsed times add up until one interval has
    // passed; then as many whole intervals as fit, and whatever is left over is dropped.
    int numToCreate(float elapsed);
    void reset();

    float rate_ = 1.0f;

private:
    float accumulator_ = 0.0f;
};
