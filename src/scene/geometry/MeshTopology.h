#pragma once

#include "scene/geometry/ArraysGenerator.h"
#include "x3d/fields/MultipleFields.h"
#include "x3d/nodes/rendering/CoordRanges.h"

namespace tarn {

/// The points of a geometry and the order in which they are drawn. A "position" counts in the coordinate index, or in
/// the points when there is none.
struct TMeshTopology {
    using TFamily = TArraysGenerator::TFamily;

    TFamily Family = TFamily::Points;
    std::span<const TVector3> Points = {};
    /// Null for a geometry without one.
    const TMFLong* IndexField = nullptr;
    std::span<const int32_t> Index = {};
    /// Polygons are drawn as their outlines.
    bool Wireframe = false;

    TGeometryPrimitive Primitive = TGeometryPrimitive::gpTriangles;
    /// The position of each vertex that is drawn.
    std::vector<uint32_t> Drawn = {};
    std::optional<std::vector<uint32_t>> Counts = {};
    std::vector<TFaceIndex> Faces = {};
    /// The faces, fans, strips or polylines, in order; empty for the other families.
    std::vector<TCoordRange> Ranges = {};

    size_t PositionCount() const { return IndexField ? Index.size() : Points.size(); }
    uint32_t PointNumber(uint32_t position) const { return IndexField ? uint32_t(Index[position]) : position; }

    /// The origin for a wrong index.
    TVector3 Point(uint32_t position) const
    {
        const uint32_t number = PointNumber(position);
        return number < Points.size() ? Points[number] : TVector3();
    }

    TTriangle3 Triangle(const TIndexedPolygon& corners) const
    {
        return {Point(corners[0]), Point(corners[1]), Point(corners[2])};
    }

    /// Calls `visit(vertex, position, range)` for each vertex that is drawn. A separate triangle or quad is a range
    /// too.
    void ForEachDrawn(auto visit) const
    {
        if (Ranges.empty()) {
            const uint32_t corners = Family == TFamily::Quads ? 4 : 3;
            for (size_t vertex = 0; vertex < Drawn.size(); ++vertex) {
                const uint32_t number = Drawn[vertex] / corners;
                visit(vertex, Drawn[vertex], TCoordRange{number, number * corners, (number + 1) * corners});
            }
        } else {
            const TCoordRange* range = Ranges.data();
            for (size_t vertex = 0; vertex < Drawn.size(); ++vertex) {
                while (Drawn[vertex] >= range->End)
                    ++range;
                visit(vertex, Drawn[vertex], *range);
            }
        }
    }
};

/// For a geometry that has coordinates. Its indexes are not checked.
TMeshTopology BuildTopology(TArraysGenerator::TFamily family, TAbstractGeometryNode& geometry,
                            const TX3DGraphTraverseState& state, bool facesNeeded);

} // namespace tarn
