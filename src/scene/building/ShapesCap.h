#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tarn {

/// Shapes that USE can multiply past any memory; a model with this many real ones is far beyond what can be viewed.
constexpr size_t MaxShapes = 250'000;
/// Below that, a model makes at most this many shapes for each node that it holds, or the fewest below, whichever is
/// more: a few kilobytes that use their nodes again and again would otherwise cost seconds and gigabytes. Real models
/// make a few shapes for each node; one that uses a row of its nodes in each of many rows, as a grid of 120 by 120
/// boxes of some 250 nodes, makes about sixty.
constexpr size_t ShapesPerNode = 100;
constexpr size_t FewestShapesCap = 10'000;

/// The shapes that a model of so many nodes may make.
constexpr size_t ShapesCapOf(uint64_t nodes)
{
    return static_cast<size_t>(std::clamp<uint64_t>(nodes * ShapesPerNode, FewestShapesCap, MaxShapes));
}

} // namespace tarn
