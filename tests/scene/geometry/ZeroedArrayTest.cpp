/*
 * Checks that moving a TZeroedArray, by construction or by assignment, hands over its size and
 * values and leaves a source that is empty but can still be used.
 */
#include "scene/geometry/ZeroedArray.h"

#include <gtest/gtest.h>

#include <span>

namespace tarn {
namespace {

TEST(ZeroedArray, LeavesAnEmptyArrayWhereItMovesFrom)
{
    TZeroedArray<int> array(3);
    array[1] = 7;
    TZeroedArray<int> moved = std::move(array);
    EXPECT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[1], 7);
    EXPECT_TRUE(array.empty());
    EXPECT_TRUE(std::span<const int>(array).empty());

    TZeroedArray<int> other(5);
    other = std::move(moved);
    EXPECT_EQ(other.size(), 3u);
    EXPECT_TRUE(moved.empty());
    moved.Shrink(0);
    EXPECT_EQ(std::span<const int>(other)[1], 7);
}

} // namespace
} // namespace tarn
