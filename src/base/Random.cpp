/*
 * Derives all its random values from one generator per thread, seeded at that thread's first call.
 */
#include "base/Random.h"

#include <random>

namespace tarn {

double Random()
{
    thread_local std::mt19937_64 generator{std::random_device()()};
    // The upper 53 bits fill a double's precision exactly, so the largest result is 1 - 2^-53.
    return static_cast<double>(generator() >> 11) * 0x1p-53;
}

int Random(int count)
{
    return count > 0 ? static_cast<int>(Random() * count) : 0;
}

bool RandomBoolean()
{
    return Random(2) == 0;
}

int RandomPlusMinus()
{
    return RandomBoolean() ? 1 : -1;
}

} // namespace tarn
