#pragma once

#include <chrono>

// Real time the window tests give the game. A build whose game runs several times slower (the
// sanitizer build) stretches every wait, hold and pause by its factor.
inline std::chrono::duration<double> testSeconds(double seconds)
{
    return std::chrono::duration<double>(seconds * QUELON_TEST_TIME_SCALE);
}

inline std::chrono::steady_clock::time_point deadlineAfter(double seconds)
{
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(testSeconds(seconds));
}
