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
    /// The fans, strips or polylines of a geometry without an index.
    std::vector<TCoordRange> CountedRanges = {};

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

    /// Calls `visit(range)` for each face, fan, strip, polyline, triangle, quad or point, in order.
    void ForEachRange(auto visit) const
    {
        const uint32_t corners = Family == TFamily::Points      ? 1
                                 : Family == TFamily::Triangles ? 3
                                 : Family == TFamily::Quads     ? 4
                                                                : 0;
        if (corners > 0) {
            for (uint32_t number = 0; number < PositionCount() / corners; ++number)
                visit(TCoordRange{number, number * corners, (number + 1) * corners});
        } else if (IndexField) {
            ForEachIndexRun(Index, visit);
        } else {
            for (const TCoordRange& range : CountedRanges)
                visit(range);
        }
    }

    /// Calls `visit(vertex, position, range)` for each vertex that is drawn.
    void ForEachDrawn(auto visit) const
    {
        size_t vertex = 0;
        ForEachRange([&](const TCoordRange& range) {
            for (; vertex < Drawn.size() && Drawn[vertex] < range.End; ++vertex)
                visit(vertex, Drawn[vertex], range);
        });
    }
};

/// For a geometry that has coordinates. Its indexes are not checked.
TMeshTopology BuildTopology(TArraysGenerator::TFamily family, TAbstractGeometryNode& geometry,
                            const TX3DGraphTraverseState& state, bool facesNeeded);

} // namespace tarn
