/*
 * Runs a table of keys and fractions through KeyRange, comparing index and factor exactly, with
 * repeated, empty and NaN input included.
 */
#include "x3d/graph/KeyRange.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarn {
namespace {

TEST(KeyRange, FindsTheSegment)
{
    const struct {
        std::vector<float> Keys;
        float Fraction;
        size_t Index;
        // Fraction 0.25 lies halfway between keys 0 and 0.5, so it gives index 1, the upper key,
        // and factor 0.5.
        float T;
    } cases[] = {
        {{0, 0.5, 1}, -1, 0, 0},
        {{0, 0.5, 1}, 0, 0, 0},
        {{0, 0.5, 1}, 0.25, 1, 0.5},
        {{0, 0.5, 1}, 0.5, 2, 0},
        {{0, 0.5, 1}, 1, 3, 0},
        {{0, 0.5, 0.5, 1}, 0.5, 3, 0},
        {{}, 1, 0, 0},
        {{0, 1}, std::nanf(""), 2, 0},
        {{std::nanf("")}, 0, 1, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        const TKeyRange range = KeyRange(each.Keys, each.Fraction);
        EXPECT_EQ(range.Index, each.Index);
        EXPECT_EQ(range.T, each.T);
    }
}

} // namespace
} // namespace tarn
