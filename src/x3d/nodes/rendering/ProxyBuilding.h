#pragma once

#include "math/VectorLists.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"

// What the nodes that build a proxy have in common.

namespace tarn {

constexpr int DefaultSlices = 30;
constexpr int DefaultStacks = 20;

/// The subdivision that the value of a field "slices" or "stacks" stands for.
constexpr int CalculateSlices(int slices)
{
    return slices >= 3 ? slices : DefaultSlices;
}

constexpr int CalculateStacks(int stacks)
{
    return stacks >= 1 ? stacks : DefaultStacks;
}

/// Whether a grid of so many points may be generated. A few bytes of a file can ask for any size, so the bound is set
/// where memory, and not only a 32-bit index, still suffices.
bool GeneratedGridFits(uint64_t columns, uint64_t rows);
/// Whether so much work may be done to generate geometry, counted before it is done: the bound is a fraction of a
/// second.
bool GeneratedWorkFits(std::optional<uint64_t> work);
void WarnGeometryTooLarge(const TX3DNode& geometry);

/// It bears the name and base URL of the original, so that messages speak of what the file holds.
template <class T>
TNodePtr<T> MakeProxyNode(const TX3DNode& original)
{
    return MakeNode<T>(original.X3DName(), original.BaseUrl());
}

/// Unnamed, with the base URL of `owner`.
TNodePtr<TCoordinateNode> MakeCoordinate(const TX3DNode& owner, TVector3List points);
TNodePtr<TTextureCoordinateNode> MakeTextureCoordinate(const TX3DNode& owner, TVector2List points);

/// Spreads the whole texture over a grid of points that is stored row by row. A single row or column gets 0.
TVector2List GridTexturePoints(size_t columns, size_t rows);

} // namespace tarn
