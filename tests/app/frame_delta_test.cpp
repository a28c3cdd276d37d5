/*
 * Checks that a frame time above 0.04 is cut to 0.04 and a shorter one passes unchanged.
 */
#include <gtest/gtest.h>

#include "app/application.h"

TEST(FrameDelta, LongFramesAreClampedShortOnesKept)
{
    const struct {
        float measured;
        float handedOn;
    } cases[] = {{0.1f, 0.04f}, {0.0400001f, 0.04f}, {0.04f, 0.04f}, {0.02f, 0.02f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(Application::clampFrameDelta(c.measured), c.handedOn) << c.measured;
}
