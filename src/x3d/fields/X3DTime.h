#pragma once

#include <compare>
#include <cstdint>
#include <limits>

namespace tarn {

/// Time stamp of an event. The ticks order events of the same second.
struct TX3DTime {
    double Seconds = 0;
    uint32_t PlusTicks = 0;

    /// Earlier than any real stamp.
    static constexpr TX3DTime Oldest() { return {std::numeric_limits<double>::lowest(), 0}; }

    friend constexpr auto operator<=>(const TX3DTime&, const TX3DTime&) = default;
};

} // namespace tarn
