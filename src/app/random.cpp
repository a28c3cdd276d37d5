/*
 * Wraps the C library's generator and cuts each draw down to fifteen bits.
 */
#include "app/random.h"

#include <cstdlib>

void seedRandom(unsigned seed)
{
    std::srand(seed);
}

int random15()
{
    if constexpr (RAND_MAX > 0xFFFFFF)
        return (std::rand() >> 16) & kRandom15Max;  // glibc: 31 bits, keep the high 15
    else
        return std::rand() & kRandom15Max;
}
