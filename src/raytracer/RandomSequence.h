#pragma once

#include <cstdint>

namespace tarn {

/// A pseudo-random sequence that is fixed by its seed, so that a pixel gets the same samples on whichever thread it is
/// traced. Not fit for secrets.
class TRandomSequence {
public:
    explicit TRandomSequence(uint64_t seed) : FState(seed) {}

    /// The sequence of one pixel of an image.
    static TRandomSequence ForPixel(uint32_t x, uint32_t y) { return TRandomSequence((uint64_t{y} << 32) | x); }

    /// Uniform in 0..1, without 1.
    double Next() { return double(NextBits() >> 11) * 0x1p-53; }
    /// Uniform in 0..count - 1; 0 when count is 0.
    uint32_t Next(uint32_t count) { return uint32_t(Next() * count); }

private:
    // SplitMix64: each state gives a well mixed output, so neighbouring seeds give unrelated sequences.
    uint64_t NextBits()
    {
        uint64_t z = (FState += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }

    uint64_t FState;
};

} // namespace tarn
