#pragma once

namespace tarn {

struct TOctreeLimits {
    /// The root has depth 0.
    int MaxDepth = 0;
    /// A leaf tries to split when one item more than this arrives.
    int LeafCapacity = 0;

    friend bool operator==(const TOctreeLimits&, const TOctreeLimits&) = default;
};

} // namespace tarn
