/*
 * Turns a geometry into the list of positions that are drawn, with the primitive that joins them
 * and, where asked for, the face of each drawn vertex. `BuildTopology` first settles the points,
 * the index and whether outlines are drawn, as the builder sizes its list and picks its branches
 * by them. The builder then goes by the family of the geometry and appends through a `TDrawing`,
 * which only writes to lists that it is given. A long index of faces is cut into pieces, each
 * drawn into lists of its own and joined to the mesh in the order of the index.
 */
#include "scene/geometry/MeshTopology.h"

#include "base/Log.h"
#include "base/Parallel.h"
#include "base/os/Memory.h"
#include "math/Triangulate.h"
#include "scene/geometry/FaceHints.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"

namespace tarn {
namespace {

using enum TGeometryPrimitive;
using TFamily = TArraysGenerator::TFamily;

// A geometry that is neither of the two line sets below keeps the strip that the mode starts with.
TGeometryPrimitive LinePrimitive(const TAbstractGeometryNode& geometry)
{
    TLineMode mode = TLineMode::lmStrip;
    if (const auto* indexed = NodeCast<TIndexedLineSetNode>(&geometry))
        mode = indexed->Mode();
    else if (const auto* lines = NodeCast<TLineSetNode>(&geometry))
        mode = lines->Mode();

    return mode == TLineMode::lmLoop ? gpLineLoop : mode == TLineMode::lmPair ? gpLines : gpLineStrip;
}

/// Appends the vertices that are drawn, and the face of each, to lists of the mesh or of a piece of it.
class TDrawing {
public:
    TDrawing(const TMeshTopology& mesh, std::vector<uint32_t>& drawn, std::vector<TFaceIndex>& faces, bool facesNeeded)
        : FMesh(mesh), FDrawn(drawn), FFaces(faces), FFacesNeeded(facesNeeded)
    {}

    void Draw(auto... positions) { (FDrawn.push_back(positions), ...); }
    void DrawTriangle(const TIndexedPolygon& triangle) { Draw(triangle[0], triangle[1], triangle[2]); }

    // Each corner is paired with the next, and the remainder closes the outline: a triangle at
    // positions 5, 6, 7 draws 5 6, 6 7, 7 5.
    void DrawOutline(const TIndexedPolygon& polygon)
    {
        for (uint32_t corner = 0; corner < polygon.Count; ++corner)
            Draw(polygon[corner], polygon[(corner + 1) % polygon.Count]);
    }

    void DrawRun(const TCoordRange& range)
    {
        for (uint32_t position = range.Begin; position < range.End; ++position)
            Draw(position);
    }

    void DrawConcaveFace(const TCoordRange& face)
    {
        // The list is a member so that its memory serves one concave face after another. The
        // face's begin is handed over because the triangles are drawn as positions in the whole
        // index, not in the face.
        FTriangles.clear();
        TriangulateFace(FMesh.Index.subspan(face.Begin, face.Count()), FMesh.Points, FTriangles, int32_t(face.Begin));
        for (const TVector3Integer& triangle : FTriangles)
            Draw(uint32_t(triangle.X), uint32_t(triangle.Y), uint32_t(triangle.Z));
    }

    /// Applies to the vertices that were drawn since the last call.
    void NameFace(uint32_t begin, uint32_t end)
    {
        if (!FFacesNeeded)
            return;

        FFaces.reserve(FDrawn.capacity());
        // Only entries past the old size are filled, so earlier faces keep theirs: with 3 entries
        // there and 6 vertices drawn, entries 3 to 5 get this face. This needs the two lists to
        // have been equally long before the face was drawn.
        FFaces.resize(FDrawn.size(), {int32_t(begin), int32_t(end)});
    }

    void DrawFace(const TCoordRange& face, bool convex)
    {
        // Outlines come first, as they need no triangles, whether the face is convex or not.
        if (FMesh.Wireframe)
            DrawOutline(TIndexedPolygon::Consecutive(face.Begin, face.Count()));
        else if (convex)
            ForEachFanTriangle(face, [&](const TIndexedPolygon& triangle) { DrawTriangle(triangle); });
        else
            DrawConcaveFace(face);
        NameFace(face.Begin, face.End);
    }

private:
    const TMeshTopology& FMesh;
    std::vector<uint32_t>& FDrawn;
    std::vector<TFaceIndex>& FFaces;
    bool FFacesNeeded;
    std::vector<TVector3Integer> FTriangles;
};

/// The faces of a piece of an index, drawn apart from the others.
struct TFacesPiece {
    std::vector<uint32_t> Drawn;
    std::vector<TFaceIndex> Faces;
    /// Where the faces that are left to draw in order begin, or none.
    std::optional<uint32_t> Rest;
};

class TTopologyBuilder {
public:
    TTopologyBuilder(TMeshTopology& mesh, TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                     bool facesNeeded)
        : FMesh(mesh), FGeometry(geometry), FState(state), FFacesNeeded(facesNeeded),
          FDrawing(mesh, mesh.Drawn, mesh.Faces, facesNeeded)
    {}

    void Build()
    {
        // Enough for quads, which draw six vertices from five positions.
        const size_t positions = FMesh.PositionCount();
        // The memory must be reserved before huge pages are asked for, as the request is for the
        // address that the list has now. Of 400 positions of triangular faces, 300 vertices are
        // asked for out of room for 500.
        FMesh.Drawn.reserve(positions + positions / 4);
        // Huge pages go only to what is surely drawn, as a page that is touched at all stays in memory whole.
        // Faces of three corners, each ended by -1, draw three vertices for four positions, the fewest of common faces.
        if (!FMesh.Wireframe && FMesh.Family == TFamily::Triangles)
            PreferHugePages(FMesh.Drawn.data(), positions / 3 * 3 * sizeof(uint32_t));
        else if (!FMesh.Wireframe && FMesh.Family == TFamily::Faces)
            PreferHugePages(FMesh.Drawn.data(), positions / 4 * 3 * sizeof(uint32_t));
        switch (FMesh.Family) {
        case TFamily::Points: return AddPoints();
        case TFamily::Lines: return AddLines();
        case TFamily::Triangles: return AddTriangles();
        case TFamily::Quads: return AddQuads();
        case TFamily::Fans:
        case TFamily::Strips: return AddFansOrStrips();
        case TFamily::Faces: return AddFaces();
        }
    }

private:
    void Draw(auto... positions) { FDrawing.Draw(positions...); }
    void DrawTriangle(const TIndexedPolygon& triangle) { FDrawing.DrawTriangle(triangle); }
    void DrawOutline(const TIndexedPolygon& polygon) { FDrawing.DrawOutline(polygon); }
    void DrawRun(const TCoordRange& range) { FDrawing.DrawRun(range); }
    void NameFace(uint32_t begin, uint32_t end) { FDrawing.NameFace(begin, end); }

    // `Counts` must have been made by the caller, as it is empty until then.
    void DrawCountedRun(const TCoordRange& range)
    {
        DrawRun(range);
        FMesh.Counts->push_back(range.Count());
    }

    void ForEachRange(auto visit)
    {
        FGeometry.InternalMakeCoordRanges(FState, [&](const TCoordRange& range) {
            // With an index the mesh finds its ranges there again, so only those without one are
            // kept. They are kept before the visit, so that a run that is then not drawn still has
            // its place among them.
            if (!FMesh.IndexField)
                FMesh.CountedRanges.push_back(range);
            visit(range);
        });
    }

    void AddPoints()
    {
        FMesh.Primitive = gpPoints;
        DrawRun({0, 0, uint32_t(FMesh.Points.size())});
    }

    void AddLines()
    {
        FMesh.Primitive = LinePrimitive(FGeometry);
        FMesh.Counts.emplace();
        ForEachRange([&](const TCoordRange& line) { DrawCountedRun(line); });
    }

    void AddTriangles()
    {
        if (FMesh.Wireframe && FGeometry.Is<TQuadSetNode>()) {
            // Its index cuts the quad P Q R S into P Q R and P R S.
            return ForEachSeparatePolygon(FMesh.PositionCount(), 6, [&](const TIndexedPolygon& cut) {
                // The six positions hold P Q R P R S, so the pairs are P Q, Q R, R S and S P; the
                // diagonal P R is left out.
                Draw(cut[0], cut[1], cut[1], cut[2], cut[4], cut[5], cut[5], cut[3]);
            });
        }

        ForEachSeparatePolygon(FMesh.PositionCount(), 3, [&](const TIndexedPolygon& triangle) {
            if (FMesh.Wireframe)
                return DrawOutline(triangle);

            DrawTriangle(triangle);
            if (FMesh.IndexField)
                NameFace(triangle.First, triangle.Third);
        });
    }

    void AddQuads()
    {
        ForEachSeparatePolygon(FMesh.PositionCount(), 4, [&](const TIndexedPolygon& quad) {
            if (FMesh.Wireframe)
                DrawOutline(quad);
            else
                Draw(quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]);
        });
    }

    void AddFansOrStrips()
    {
        const bool fans = FMesh.Family == TFamily::Fans;
        // Outlines are separate lines, so they keep the primitive set by `BuildTopology` and need
        // no counts.
        if (!FMesh.Wireframe) {
            FMesh.Primitive = fans ? gpTriangleFan : gpTriangleStrip;
            FMesh.Counts.emplace();
        }

        ForEachRange([&](const TCoordRange& range) {
            if (range.Count() < 3) {
                WritelnWarning("VRML/X3D", fans ? "Triangle fan has less than 3 vertexes."
                                                : "Triangle strip has less than 3 vertexes.");
            } else if (FMesh.Wireframe) {
                // Positions 10 to 13 give the triangles 10 11 12 and 10 12 13 as a fan, but 10 11
                // 12 and 11 12 13 as a strip.
                for (uint32_t last = range.Begin + 2; last < range.End; ++last)
                    DrawOutline({fans ? range.Begin : last - 2, last - 1, last});
            } else {
                DrawCountedRun(range);
            }
        });
    }

    void AddFaces()
    {
        const bool convex = FaceHintsOf(FGeometry, FState).Convex;
        constexpr size_t piecePositions = 1 << 16;
        // Pieces are found by walking the index, so a geometry without one is drawn straight
        // through, as is a short index.
        if (!FMesh.IndexField || FMesh.Index.size() <= piecePositions) {
            ForEachRange([&](const TCoordRange& face) { FDrawing.DrawFace(face, convex); });
            return;
        }

        // Pieces of the index are drawn on all cores and taken in order. A face that may give a warning, and those
        // after it in its piece, are drawn when the piece is taken, so that the warnings come in order too.
        const std::span<const int32_t> index = FMesh.Index;
        const size_t pieces = (index.size() + piecePositions - 1) / piecePositions;
        // Piece 17 is made in the lists of piece 1, so piece 1 must have been taken by then.
        constexpr size_t ahead = 16;
        // Enough for faces of up to eight corners, from this thread, as memory that the others took would stay with
        // them.
        std::vector<TFacesPiece> made(ahead);
        for (TFacesPiece& piece : made) {
            // A face of eight corners draws 18 vertices from its nine positions, which is two for
            // each.
            piece.Drawn.reserve(2 * piecePositions);
            if (FFacesNeeded)
                piece.Faces.reserve(2 * piecePositions);
        }
        // A face belongs to the piece in which it begins, even if it ends in the next, so none is
        // drawn twice. The number of the range stays 0, as drawing does not read it.
        const auto forEachFace = [&](size_t number, uint32_t first, auto visit) {
            ForEachIndexRunBeginningIn(index, first, std::min(index.size(), (number + 1) * piecePositions),
                                       [&](uint32_t begin, uint32_t end) {
                                           visit(TCoordRange{0, begin, end});
                                       });
        };
        const auto make = [&](size_t number) {
            TFacesPiece& piece = made[number % ahead];
            piece.Drawn.clear();
            piece.Faces.clear();
            piece.Rest.reset();
            // Each piece has a drawing of its own, so that threads do not share the list of
            // triangles.
            TDrawing drawing(FMesh, piece.Drawn, piece.Faces, FFacesNeeded);
            forEachFace(number, uint32_t(number * piecePositions), [&](const TCoordRange& face) {
                // The walk goes on to the end of the piece, so the faces after the first one left
                // over are passed by here.
                if (piece.Rest)
                    return;
                if (!FMesh.Wireframe && !convex && face.Count() > 4)
                    piece.Rest = face.Begin;
                else
                    drawing.DrawFace(face, convex);
            });
        };
        const auto take = [&](size_t number) {
            const TFacesPiece& piece = made[number % ahead];
            // The vertices are positions in the whole index already, so they are appended
            // unchanged.
            FMesh.Drawn.insert(FMesh.Drawn.end(), piece.Drawn.begin(), piece.Drawn.end());
            if (FFacesNeeded) {
                FMesh.Faces.reserve(FMesh.Drawn.capacity());
                FMesh.Faces.insert(FMesh.Faces.end(), piece.Faces.begin(), piece.Faces.end());
            }
            // This must follow the joining of both lists: `NameFace` fills whatever `Faces` lacks,
            // and would otherwise give the piece's earlier vertices to this face.
            if (piece.Rest)
                forEachFace(number, *piece.Rest, [&](const TCoordRange& face) { FDrawing.DrawFace(face, convex); });
        };
        ParallelInOrder(pieces, ahead, make, take);
    }

    TMeshTopology& FMesh;
    TAbstractGeometryNode& FGeometry;
    const TX3DGraphTraverseState& FState;
    bool FFacesNeeded;
    TDrawing FDrawing;
};

} // namespace

TMeshTopology BuildTopology(TFamily family, TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                            bool facesNeeded)
{
    TMeshTopology mesh{.Family = family, .Points = geometry.InternalCoordinates(state).Points};

    auto* quads = NodeCast<TQuadSetNode>(&geometry);
    // A quad set is drawn by its index of triangles, so its positions count six to a quad. The
    // mesh points into the node's field, which must outlive it unchanged.
    mesh.IndexField = quads ? &quads->InternalTrianglesCoordIndex() : geometry.CoordIndexField();
    if (mesh.IndexField)
        mesh.Index = mesh.IndexField->Items();

    const bool hasPolygons = family != TFamily::Points && family != TFamily::Lines;
    // Points and lines have no outlines to draw, and a state without a shape node counts as not
    // wireframe.
    mesh.Wireframe = hasPolygons && state.ShapeNode && state.ShapeNode->Shading() == TShading::shWireframe;
    if (mesh.Wireframe)
        mesh.Primitive = gpLines;

    TTopologyBuilder(mesh, geometry, state, facesNeeded).Build();
    return mesh;
}

} // namespace tarn
