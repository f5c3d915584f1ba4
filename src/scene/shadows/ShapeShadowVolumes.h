#pragma once

#include "math/Triangle.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarn {

class TShape;

/// Logs how many triangles and edges each shape gives to shadow volumes.
inline bool LogShadowVolumes = false;

/// Makes the test of a whole scene go on after a border edge without a partner, so that all pairs get marked.
inline bool WholeSceneManifoldCheckAll = false;

struct TEdge {
    /// Stands for the second triangle of a border edge that meets a border edge of another shape.
    static constexpr uint32_t InAnotherShape = UINT32_MAX;

    /// The edge runs from this corner of its first triangle to the next.
    uint32_t VertexIndex = 0;
    /// Places in `TrianglesListShadowCasters`. A border edge has only the first.
    std::array<uint32_t, 2> Triangles = {};
    /// In the shape's coordinates.
    TVector3 V0;
    TVector3 V1;

    uint32_t TriangleIndex() const { return Triangles[0]; }
    bool IsPairedWithAnotherShape() const { return Triangles[1] == InAnotherShape; }
};

/// The triangles with which a shape casts shadow volumes, and the edges between them. Each list is made on first use.
class TShapeShadowVolumes {
public:
    explicit TShapeShadowVolumes(TShape& shape) : FShape(shape) {}

    /// In the shape's coordinates, without degenerate ones. Empty for a shape that casts no shadows.
    std::span<const TTriangle3> TrianglesListShadowCasters();
    /// Tells the list that was last returned from all others, of any shape.
    uint64_t TrianglesSerial() const { return FTrianglesSerial; }
    /// Edges that two triangles run in opposite directions.
    std::span<const TEdge> ManifoldEdges() { return Edges().Manifold; }
    /// All other edges.
    std::span<const TEdge> BorderEdges() { return Edges().Border; }

    void PrepareResources() { Edges(); }
    /// For when only coordinates changed. The edges stay, unless other triangles turn out degenerate than before.
    void InvalidateTrianglesListShadowCasters() { FTrianglesValid = false; }

private:
    friend bool CalculateDetectedWholeSceneManifold(std::span<TShape* const> shapes);

    struct TEdges {
        std::vector<TEdge> Manifold;
        std::vector<TEdge> Border;
    };

    void UpdateTriangles();
    TEdges& Edges();
    static TEdges FindEdges(std::span<const TTriangle3> triangles);

    TShape& FShape;
    std::vector<TTriangle3> FTriangles;
    /// For each triangle of the shape, whether it is among those.
    std::vector<bool> FKept;
    bool FTrianglesValid = false;
    uint64_t FTrianglesSerial = 0;
    std::optional<TEdges> FEdges;
};

/// Whether there are border edges, and each meets one of another shape exactly. Marks the edges that do.
bool CalculateDetectedWholeSceneManifold(std::span<TShape* const> shapes);

} // namespace tarn
