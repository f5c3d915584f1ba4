#pragma once

// Statistics of a scene's active shapes, for the user. Each text ends with a line end.

#include <cstddef>
#include <string>

namespace tarn {

class TTarnSceneCore;

struct TEdgesCount {
    size_t Manifold = 0;
    size_t Border = 0;
};

TEdgesCount EdgesCount(const TTarnSceneCore& scene);

std::string InfoTriangleVerticesCounts(const TTarnSceneCore& scene);
std::string InfoBoundingBox(const TTarnSceneCore& scene);
std::string InfoManifoldAndBorderEdges(const TTarnSceneCore& scene);

struct TSceneInfoParts {
    bool TriangleVerticesCounts = false;
    bool BoundingBox = false;
    bool ManifoldAndBorderEdges = false;
};

/// The chosen texts, with an empty line between them.
std::string Info(const TTarnSceneCore& scene, TSceneInfoParts parts);

} // namespace tarn
