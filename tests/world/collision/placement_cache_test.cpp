/*
 * Holds PlacementCache to the answers of a fresh decomposePlacement(). take() compares a matrix
 * with the last one accepted and reports it as changed, unchanged or refused; placement() is read
 * after a change. A refusal must leave the last accepted matrix in force, and forget() drops it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <osg/Matrix>

#include "world/collision/placement_cache.h"

namespace {

// Compares bits rather than values, so 0.0 and -0.0 differ. Going field by field keeps any padding
// between the fields out of it.
void expectSameBits(const Placement& actual, const Placement& expected)
{
    EXPECT_EQ(std::memcmp(&actual.translation, &expected.translation, sizeof expected.translation), 0);
    EXPECT_EQ(std::memcmp(&actual.rotation, &expected.rotation, sizeof expected.rotation), 0);
    EXPECT_EQ(std::memcmp(&actual.scale, &expected.scale, sizeof expected.scale), 0);
}

// Scaled unevenly, turned about a slanted axis and far down the track, as the boxes of a
// scaled obstacle in a late level stand.
osg::Matrix placed(double angle, const osg::Vec3d& at)
{
    // Vectors multiply from the left in OSG, so the scale acts first, along the object's own axes,
    // and the move last.
    return osg::Matrix::scale(1.5, 0.5, 2) * osg::Matrix::rotate(angle, osg::Vec3d(0.3, 1, 0.2)) *
           osg::Matrix::translate(at);
}

TEST(PlacementCache, EveryChangedMatrixIsTakenApartToTheLastBitAsAFreshOne)
{
    // One cache serves all four matrices, so anything left over from the previous one would show
    // up in the comparison.
    PlacementCache cache;
    // Moved only, turned as well, moved only again: each answer is a fresh decomposition's.
    const osg::Matrix matrices[] = {
        placed(0.7, {3, -2, -700.25}), placed(0.7, {3.125, -2.5, -701.9}), placed(0.71, {3.125, -2.5, -701.9}),
        placed(0.71, {-40, 7.3, -9000.1}),
    };
    for (const osg::Matrix& matrix : matrices) {
        ASSERT_EQ(cache.take(matrix), PlacementCache::kChanged);
        Placement fresh;
        ASSERT_TRUE(decomposePlacement(matrix, fresh));
        expectSameBits(cache.placement(), fresh);
    }
}

TEST(PlacementCache, TheSameMatrixAgainIsUnchanged)
{
    PlacementCache cache;
    const osg::Matrix matrix = placed(0.7, {3, -2, -700.25});
    EXPECT_EQ(cache.take(matrix), PlacementCache::kChanged);
    EXPECT_EQ(cache.take(matrix), PlacementCache::kUnchanged);
    cache.forget();
    EXPECT_EQ(cache.take(matrix), PlacementCache::kChanged) << "forgotten, it is taken apart anew";
}

TEST(PlacementCache, ARefusedMatrixIsNotRemembered)
{
    osg::Matrix movedToNaN = placed(0.7, {3, -2, -700.25});
    // Row 3 holds the translation, so the turn and scale stay the same as in the good matrix.
    movedToNaN(3, 2) = std::nan("");
    osg::Matrix turnedToNaN = placed(0.7, {3, -2, -700.25});
    turnedToNaN(1, 1) = std::nan("");
    const struct {
        const char* name;
        osg::Matrix matrix;
    } cases[] = {
        {"moved only, to a NaN", movedToNaN},
        {"a NaN in the turn", turnedToNaN},
        {"flattened", osg::Matrix::scale(1, 0, 1) * osg::Matrix::translate(3, -2, -700.25)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlacementCache cache;
        const osg::Matrix good = placed(0.7, {3, -2, -700.25});
        ASSERT_EQ(cache.take(good), PlacementCache::kChanged);
        EXPECT_EQ(cache.take(c.matrix), PlacementCache::kRefused);
        EXPECT_EQ(cache.take(good), PlacementCache::kUnchanged) << "the good matrix is still the last one";
    }
}

} // namespace
