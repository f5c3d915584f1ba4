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

/// Shapes that draw little cost mostly what each shape costs however small: a model of such shapes may make more, as
/// many as `CheapShapesBudget` shapes of its own, where a shape costs one and each `TrianglesOfAShape` triangles that
/// it draws one more. A grid of 16,384 boxes made of a few dozen nodes is drawn whole, in a fraction of a second.
constexpr double CheapShapesBudget = 50'000;
constexpr double TrianglesOfAShape = 200;

/// The shapes that a model of so many nodes may make, where its shapes draw so many triangles each on average.
inline size_t ShapesCapOf(uint64_t nodes, double averageTriangles)
{
    const double byCost = CheapShapesBudget / (1 + std::max(averageTriangles, 0.0) / TrianglesOfAShape);
    return std::max(ShapesCapOf(nodes), static_cast<size_t>(std::min(byCost, double(MaxShapes))));
}

} // namespace tarn
