#pragma once

#include <cstddef>
#include <optional>

namespace tarn {

struct TCollectedShape;

/// The kind of geometry that a merged shape has: an IndexedFaceSet or an IndexedTriangleSet.
enum class TMergePipeline { mpFacesNoTexCoord, mpFacesTexCoord, mpTrianglesNoTexCoord, mpTrianglesTexCoord };
constexpr size_t MergePipelineCount = 4;

constexpr bool HasFaces(TMergePipeline pipeline)
{
    return pipeline == TMergePipeline::mpFacesNoTexCoord || pipeline == TMergePipeline::mpFacesTexCoord;
}

constexpr bool HasTexCoords(TMergePipeline pipeline)
{
    return pipeline == TMergePipeline::mpFacesTexCoord || pipeline == TMergePipeline::mpTrianglesTexCoord;
}

/// Nothing for a shape that would look different when merged, or that is too big to gain by it.
std::optional<TMergePipeline> MergeableWithAnything(const TCollectedShape& shape);

/// Whether two shapes of one pipeline look the same when drawn as one.
bool Mergeable(const TCollectedShape& a, const TCollectedShape& b);

/// Whether lights, clip planes or fog tie the shape to the coordinates of its scene.
bool IsBoundToScene(const TCollectedShape& shape);

} // namespace tarn
