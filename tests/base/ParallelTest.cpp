#include "base/Parallel.h"

#include "support/Errors.h"

namespace tarn {
namespace {

TEST(Parallel, CallsEachIndexOnce)
{
    for (const size_t count : {0, 1, 1000}) {
        std::vector<int> calls(count);
        ParallelFor(count, [&](size_t index) { ++calls[index]; });
        EXPECT_EQ(calls, std::vector<int>(count, 1));
    }
}

TEST(Parallel, PassesAnErrorToTheCaller)
{
    EXPECT_ERROR(ParallelFor(100, [](size_t index) { Check(index != 50, "fifty"); }), ECheckFailed, "fifty");
}

} // namespace
} // namespace tarn
