/*
 * Turns elapsed seconds into the number of shots due, carrying time from call to call only while
 * none is due.
 */
#include "hero/weapons/counter.h"

int Counter::numToCreate(float elapsed)
{
    if (rate_ == 0.0f)
        return 1;
    accumulator_ += elapsed;
    const float interval = 1.0f / rate_;
    if (accumulator_ < interval)
        return 0;
    // At rate 10 an elapsed 0.25 s gives 2 shots, the fraction cut off by the cast.
    const int count = static_cast<int>(accumulator_ / interval);
    accumulator_ = 0.0f;
    return count;
}

void Counter::reset()
{
    accumulator_ = 0.0f;
}
