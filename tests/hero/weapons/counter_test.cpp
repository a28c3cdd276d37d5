/*
 * Feeds a counter elapsed times by hand and checks how many releases it answers, at a rate of zero
 * and at ten a second. The counter gathers time between calls, so the order of the calls within a
 * test matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hero/weapons/counter.h"

namespace {

std::vector<int> releases(Counter& counter, float elapsed, int calls)
{
    std::vector<int> counts;
    for (int i = 0; i < calls; ++i)
        counts.push_back(counter.numToCreate(elapsed));
    return counts;
}

TEST(Counter, RateZeroReleasesOneOnEveryCall)
{
    Counter counter;
    counter.rate_ = 0.0f;
    EXPECT_EQ(releases(counter, 0.0f, 3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(releases(counter, 5.0f, 2), (std::vector<int>{1, 1}));
}

TEST(Counter, RateTenAtSixtyFramesASecondReleasesOnTheSixthCallThenStartsAgain)
{
    Counter counter;
    counter.rate_ = 10.0f;
    const std::vector<int> sixth{0, 0, 0, 0, 0, 1};
    EXPECT_EQ(releases(counter, 1.0f / 60.0f, 6), sixth);
    EXPECT_EQ(releases(counter, 1.0f / 60.0f, 6), sixth);
}

TEST(Counter, WholeIntervalsAreReleasedAndTheRemainderIsDropped)
{
    Counter counter;
    counter.rate_ = 10.0f;
    // At ten a second an interval lasts 0.1 s: 0.35 s holds three and leaves 0.05 s.
    EXPECT_EQ(counter.numToCreate(0.35f), 3);
    // Had the 0.05 s left over been kept, this would release.
    EXPECT_EQ(counter.numToCreate(0.06f), 0);
    // The 0.06 s of the previous call is still gathered, so 0.06 + 0.05 = 0.11 s completes an
    // interval.
    EXPECT_EQ(counter.numToCreate(0.05f), 1);
}

TEST(Counter, ResetEmptiesTheAccumulatedTime)
{
    Counter counter;
    counter.rate_ = 10.0f;
    EXPECT_EQ(counter.numToCreate(0.09f), 0);
    counter.reset();
    // Without the reset, 0.09 + 0.09 = 0.18 s would release here.
    EXPECT_EQ(counter.numToCreate(0.09f), 0);
    EXPECT_EQ(counter.numToCreate(0.02f), 1);
}

} // namespace
