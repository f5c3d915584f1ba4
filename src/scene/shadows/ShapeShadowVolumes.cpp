/*
 * Builds the triangles with which a shape casts shadow volumes, derives edges from them, and tests
 * whether the open edges of many shapes close each other. A request for edges first refreshes the
 * triangles, then matches sides running in opposite directions; matched sides become manifold
 * edges, the rest border edges. The test of a whole scene takes those border edges into scene
 * coordinates and marks pairs in the shapes' own edge lists.
 */
#include "scene/shadows/ShapeShadowVolumes.h"

#include "base/Log.h"
#include "scene/shapes/Shape.h"

#include <bit>
#include <unordered_map>

namespace tarn {

namespace {

struct TSegment {
    TVector3 From;
    TVector3 To;

    // Coordinates are compared exactly, without tolerance: corners that differ in the last bit
    // don't meet.
    bool operator==(const TSegment&) const = default;

    /// The same for both directions.
    TSegment Undirected() const
    {
        // The lesser end comes first, so (1, 0, 0) to (0, 0, 0) turns into (0, 0, 0) to (1, 0, 0).
        return std::tie(From.X, From.Y, From.Z) < std::tie(To.X, To.Y, To.Z) ? *this : TSegment{To, From};
    }
};

struct TSegmentHash {
    size_t operator()(const TSegment& segment) const
    {
        const auto& [from, to] = segment;
        uint64_t hash = 0;
        // Adding zero turns -0 into 0, which it equals.
        for (const float value : {from.X, from.Y, from.Z, to.X, to.Y, to.Z})
            hash = std::rotl((hash ^ std::bit_cast<uint32_t>(value + 0.0f)) * 0x9E3779B97F4A7C15, 29);
        return hash;
    }
};

// Needs only the edge's indices, so it also serves to refresh an edge after the triangles moved.
// Corner 2 wraps round: that edge runs from corner 2 to corner 0.
void PlaceOnTriangle(TEdge& edge, std::span<const TTriangle3> triangles)
{
    const TTriangle3& triangle = triangles[edge.TriangleIndex()];
    edge.V0 = triangle[edge.VertexIndex];
    edge.V1 = triangle[(edge.VertexIndex + 1) % 3];
}

/// Sides are numbered through all triangles, three to each.
TEdge EdgeOfSide(uint32_t side, uint32_t secondTriangle, std::span<const TTriangle3> triangles)
{
    TEdge edge;
    // Side 7 is corner 1 of triangle 2.
    edge.VertexIndex = side % 3;
    edge.Triangles = {side / 3, secondTriangle};
    PlaceOnTriangle(edge, triangles);
    return edge;
}

/// The border edges of a scene that lie on one segment, in the order of their shapes.
class TCoincidingEdges {
public:
    // Keeps the edge's address, so the shape's border list must not be rebuilt while this lives.
    void Add(const TShape& shape, TEdge& edge) { FEdges.emplace_back(&shape, &edge); }

    /// The first edge of another shape that is not paired yet, or null.
    TEdge* PartnerFor(const TShape& shape)
    {
        // Marks are only added during the pairing, so paired edges at the front can be skipped for
        // good. This spares rescanning them where many edges coincide.
        while (FPaired < FEdges.size() && FEdges[FPaired].second->IsPairedWithAnotherShape())
            ++FPaired;

        for (const auto& [owner, edge] : std::span(FEdges).subspan(FPaired))
            if (owner != &shape && !edge->IsPairedWithAnotherShape())
                return edge;
        return nullptr;
    }

private:
    std::vector<std::pair<const TShape*, TEdge*>> FEdges;
    size_t FPaired = 0;
};

// Direction is dropped, so edges of two shapes meet whichever way each one runs.
TSegment SceneSegment(const TShape& shape, const TEdge& edge)
{
    const TMatrix4& transform = shape.Transformation().Transform;
    return TSegment{transform.MultPoint(edge.V0), transform.MultPoint(edge.V1)}.Undirected();
}

} // namespace

std::span<const TTriangle3> TShapeShadowVolumes::TrianglesListShadowCasters()
{
    if (!FTrianglesValid)
        UpdateTriangles();
    return FTriangles;
}

void TShapeShadowVolumes::UpdateTriangles()
{
    std::vector<bool> kept;
    FTriangles.clear();
    if (FShape.ShadowCaster()) {
        FTriangles.reserve(FShape.TrianglesCount());
        FShape.LocalTriangulate([&](TShape*, const TTriangle3& triangle, const auto&...) {
            kept.push_back(triangle.IsValid());
            if (kept.back())
                FTriangles.push_back(triangle);
        });
    }

    // Edges refer to triangles by their place in `FTriangles`. Equal flags mean the same triangles
    // at the same places, so only the corners need copying. If flags 1, 0, 1 become 1, 1, 0, place
    // 1 holds another triangle and the edges must be found anew.
    if (FEdges && kept == FKept) {
        for (auto* edges : {&FEdges->Manifold, &FEdges->Border})
            for (TEdge& edge : *edges)
                PlaceOnTriangle(edge, FTriangles);
    } else {
        FEdges.reset();
    }
    FKept = std::move(kept);
    FTrianglesValid = true;

    // Shared by all shapes, so no two lists get the same number. Counting starts at 1, which
    // leaves 0 for a shape whose list was never made.
    static uint64_t lastSerial = 0;
    FTrianglesSerial = ++lastSerial;

    if (LogShadowVolumes)
        WritelnLog("Shadow volumes", "Shadows casters triangles: {}", FTriangles.size());
}

TShapeShadowVolumes::TEdges& TShapeShadowVolumes::Edges()
{
    // Must come before the test of `FEdges`, since refreshing the triangles may drop the edges.
    const std::span<const TTriangle3> triangles = TrianglesListShadowCasters();
    if (!FEdges) {
        FEdges = FindEdges(triangles);
        if (LogShadowVolumes)
            WritelnLog("Shadow volumes", "Edges: {} manifold, {} border", FEdges->Manifold.size(),
                       FEdges->Border.size());
    }
    return *FEdges;
}

TShapeShadowVolumes::TEdges TShapeShadowVolumes::FindEdges(std::span<const TTriangle3> triangles)
{
    TEdges edges;
    // In a closed mesh each edge uses up two sides: 12 triangles have 36 sides and 18 edges.
    edges.Manifold.reserve(triangles.size() * 3 / 2);

    // Sides still without an opposite. Several triangles may run the same segment the same way,
    // hence the multimap; each opposite side uses up one of them. Two triangles that share a side
    // give 1 manifold edge and 4 border edges.
    std::unordered_multimap<TSegment, uint32_t, TSegmentHash> openSides;
    for (uint32_t side = 0; side < triangles.size() * 3; ++side) {
        const TEdge edge = EdgeOfSide(side, 0, triangles);
        if (const auto opposite = openSides.find({edge.V1, edge.V0}); opposite != openSides.end()) {
            edges.Manifold.push_back(EdgeOfSide(opposite->second, edge.TriangleIndex(), triangles));
            openSides.erase(opposite);
        } else {
            openSides.emplace(TSegment{edge.V0, edge.V1}, side);
        }
    }

    edges.Border.reserve(openSides.size());
    for (const auto& [segment, side] : openSides)
        edges.Border.push_back(EdgeOfSide(side, 0, triangles));
    // The hash map yields its entries in no useful order; sorting by side number makes the list
    // repeatable.
    std::ranges::sort(edges.Border, {}, [](const TEdge& edge) { return edge.TriangleIndex() * 3 + edge.VertexIndex; });
    return edges;
}

bool CalculateDetectedWholeSceneManifold(std::span<TShape* const> shapes)
{
    const auto borderOf = [](TShape* shape) { return std::span(shape->InternalShadowVolumes().Edges().Border); };

    std::unordered_map<TSegment, TCoincidingEdges, TSegmentHash> bySegment;
    for (TShape* shape : shapes)
        for (TEdge& edge : borderOf(shape)) {
            // The shapes may have moved apart since an earlier test.
            edge.Triangles[1] = 0;
            bySegment[SceneSegment(*shape, edge)].Add(*shape, edge);
        }

    // Without border edges there is nothing to pair, and the answer is false.
    bool allPaired = !bySegment.empty();
    for (TShape* shape : shapes)
        for (TEdge& edge : borderOf(shape)) {
            // Already taken as the partner of an earlier edge. Pairs are exclusive: of three
            // shapes meeting at one segment, two pair up and the third finds no partner.
            if (edge.IsPairedWithAnotherShape())
                continue;

            if (TEdge* partner = bySegment[SceneSegment(*shape, edge)].PartnerFor(*shape))
                edge.Triangles[1] = partner->Triangles[1] = TEdge::InAnotherShape;
            else if (WholeSceneManifoldCheckAll)
                allPaired = false;
            else
                return false;
        }
    return allPaired;
}

} // namespace tarn
