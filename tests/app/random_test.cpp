#include <gtest/gtest.h>

#include "app/random.h"

TEST(Random15, DrawsFifteenBitsAndCoversBothHalves)
{
    seedRandom(1234);
    int low = 0;
    int high = 0;
    int largest = 0;
    for (int i = 0; i < 20000; ++i) {
        const int value = random15();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kRandom15Max);
        (value > 16383 ? high : low)++;
        largest = std::max(largest, value);
    }
    // The game tests "> 16383" for a coin toss: both sides must come up about equally.
    EXPECT_NEAR(low, high, 1000);
    EXPECT_GT(largest, 32000);
}

TEST(Random15, SameSeedSameSequence)
{
    seedRandom(99);
    const int first = random15();
    const int second = random15();
    seedRandom(99);
    EXPECT_EQ(random15(), first);
    EXPECT_EQ(random15(), second);
}
