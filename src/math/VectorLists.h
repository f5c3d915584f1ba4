#pragma once

#include "base/Lists.h"
#include "math/Matrix.h"
#include "math/Vector.h"

#include <optional>
#include <span>
#include <vector>

// SameValues, AssignLerp and AddRange of base/Lists.h work on these lists too; pass a span for a part of a list.

namespace tarn {

using TVector2List = std::vector<TVector2>;
using TVector3List = std::vector<TVector3>;
using TVector4List = std::vector<TVector4>;
using TMatrix3List = std::vector<TMatrix3>;
using TMatrix4List = std::vector<TMatrix4>;
using TVector2DoubleList = std::vector<TVector2Double>;
using TVector3DoubleList = std::vector<TVector3Double>;
using TVector4DoubleList = std::vector<TVector4Double>;
using TMatrix3DoubleList = std::vector<TMatrix3Double>;
using TMatrix4DoubleList = std::vector<TMatrix4Double>;
using TVector3IntegerList = std::vector<TVector3Integer>;

/// Round every item to single precision.
TVector2List ToVector2(std::span<const TVector2Double> items);
TVector3List ToVector3(std::span<const TVector3Double> items);
TVector4List ToVector4(std::span<const TVector4Double> items);
TMatrix3List ToMatrix3(std::span<const TMatrix3Double> items);
TMatrix4List ToMatrix4(std::span<const TMatrix4Double> items);

/// Gives every item the same fourth component.
TVector4List ToVector4(std::span<const TVector3> items, float w);

struct TVector2Bounds {
    TVector2 Min, Max;
};

/// The smallest and largest X and Y; nothing for an empty list.
std::optional<TVector2Bounds> MinMax(std::span<const TVector2> items);

/// Change every item in place.
void Negate(std::span<TVector3> items);
void Normalize(std::span<TVector3> items);
void MultiplyComponents(std::span<TVector3> items, const TVector3& factors);

void AssignNegated(TVector3List& target, const TVector3List& source);

/// Like AssignLerp, for normals and for colours.
void AssignLerpNormalize(TVector3List& target, float fraction, std::span<const TVector3> from,
                         std::span<const TVector3> to);
void AssignLerpRgbInHsv(TVector3List& target, float fraction, std::span<const TVector3> from,
                        std::span<const TVector3> to);

/// Appends the points of the source, which may be the target itself, transformed by MultPoint.
void AddRangeTransformed(TVector3List& target, const TVector3List& source, const TMatrix4& transform);

/// Moves every vertex onto the first earlier one that is nearer than mergeDistance and has not moved itself.
/// Returns how many vertexes changed.
uint32_t MergeCloseVertexes(std::span<TVector3> vertexes, float mergeDistance);

} // namespace tarn
