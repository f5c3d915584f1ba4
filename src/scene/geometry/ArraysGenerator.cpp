#include "scene/geometry/ArraysGenerator.h"

#include "base/Log.h"
#include "base/os/Memory.h"
#include "base/text/Format.h"
#include "math/FaceCheck.h"
#include "scene/ShapeLogging.h"
#include "scene/geometry/ElementWriter.h"
#include "scene/geometry/FaceHints.h"
#include "scene/geometry/NormalsCache.h"
#include "scene/geometry/VertexAttributes.h"
#include "scene/geometry/VertexColors.h"
#include "scene/geometry/VertexNormals.h"
#include "scene/geometry/VertexTangents.h"
#include "scene/geometry/VertexTexCoords.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/vrml1/IndexedLineSetNode_1.h"
#include "x3d/nodes/vrml1/PointSetNode_1.h"

#include <atomic>
#include <bit>
#include <cstring>

namespace tarn {
namespace {

using TFamily = TArraysGenerator::TFamily;

std::optional<TFamily> FamilyOf(const TAbstractGeometryNode& geometry)
{
    switch (geometry.PolygonLayout()) {
    case TPolygonLayout::Faces: return TFamily::Faces;
    case TPolygonLayout::Fans: return TFamily::Fans;
    case TPolygonLayout::Strips: return TFamily::Strips;
    case TPolygonLayout::Triangles: return TFamily::Triangles;
    // A QuadSet has an index that cuts it into triangles.
    case TPolygonLayout::Quads: return geometry.Is<TQuadSetNode>() ? TFamily::Triangles : TFamily::Quads;
    case TPolygonLayout::None: break;
    }

    if (geometry.Is<TIndexedLineSetNode>() || geometry.Is<TLineSetNode>() || geometry.Is<TIndexedLineSetNode_1>())
        return TFamily::Lines;
    if (geometry.Is<TPointSetNode>() || geometry.Is<TPointSetNode_1>())
        return TFamily::Points;
    return std::nullopt;
}

/// What one run of the index between its -1 is, in the warnings.
std::string_view RunName(TFamily family)
{
    switch (family) {
    case TFamily::Lines: return "line";
    case TFamily::Fans: return "fan";
    case TFamily::Strips: return "strip";
    default: return "face";
    }
}

/// Takes out of what is drawn the faces, lines, fans or strips that name a point that is not there, counting them in
/// `check`.
void LeaveOutRunsPastThePoints(TMeshTopology& mesh, TFaceCheck& check)
{
    std::vector<TCoordRange> leftOut;
    mesh.ForEachRange([&](const TCoordRange& face) {
        if (!check.Keeps(mesh.Index.subspan(face.Begin, face.Count()), mesh.Points.size()))
            leftOut.push_back(face);
    });
    if (leftOut.empty())
        return;

    // The vertices of each run are drawn together, from its own positions, the runs in order.
    const auto inLeftOut = [&](auto& next, uint32_t position) {
        while (next != leftOut.end() && next->End <= position)
            ++next;
        return next != leftOut.end() && next->Begin <= position;
    };
    // A counted run is drawn whole, from the vertices that its count takes in turn.
    if (mesh.Counts) {
        std::vector<uint32_t> counts;
        size_t vertex = 0;
        auto next = leftOut.begin();
        for (const uint32_t count : *mesh.Counts) {
            if (count == 0 || !inLeftOut(next, mesh.Drawn[vertex]))
                counts.push_back(count);
            vertex += count;
        }
        *mesh.Counts = std::move(counts);
    }

    const bool withFaces = mesh.Faces.size() == mesh.Drawn.size();
    size_t kept = 0;
    auto next = leftOut.begin();
    for (size_t vertex = 0; vertex < mesh.Drawn.size(); ++vertex) {
        const uint32_t position = mesh.Drawn[vertex];
        if (inLeftOut(next, position))
            continue;
        mesh.Drawn[kept] = position;
        if (withFaces)
            mesh.Faces[kept] = mesh.Faces[vertex];
        ++kept;
    }
    mesh.Drawn.resize(kept);
    if (withFaces)
        mesh.Faces.resize(kept);
}

/// The highest point number that is drawn, as an unsigned number, so that the negative indexes are the highest.
uint32_t HighestDrawnPoint(const TMeshTopology& mesh)
{
    std::atomic<uint32_t> highestOfAll = 0;
    ForEachStretchInParallel(mesh.Drawn.size(), [&](size_t begin, size_t end) {
        uint32_t highest = 0;
        for (const uint32_t position : std::span(mesh.Drawn).subspan(begin, end - begin))
            highest = std::max(highest, uint32_t(mesh.Index[position]));
        for (uint32_t known = highestOfAll; known < highest && !highestOfAll.compare_exchange_weak(known, highest);) {
        }
    });
    return highestOfAll;
}

/// One more than the highest point number that is drawn. Faces, lines, fans and strips that name a point that is not
/// there are left out, after a warning, and the rest is drawn.
std::optional<size_t> CountUsedPoints(TMeshTopology& mesh, const TAbstractGeometryNode& geometry)
{
    if (!mesh.IndexField) {
        // A line, strip or fan set draws as many points as its counts reach, from the first: those after it need no
        // elements, so that sets that each draw a few of a long list that they share hold those alone. Where most are
        // drawn, all stay, to be rewritten in place as they move.
        const size_t used = mesh.Drawn.empty() ? 0 : size_t(*std::ranges::max_element(mesh.Drawn)) + 1;
        if (used * 4 <= mesh.Points.size() * 3)
            mesh.Points = mesh.Points.first(used);
        return mesh.Points.size();
    }

    uint32_t highest = HighestDrawnPoint(mesh);
    // A list of triangles may have no negative index, even among the last ones, which make no whole triangle and are
    // not drawn: they are told of as one more face left out.
    const bool wrongLeftOver =
        mesh.Family == TFamily::Triangles &&
        std::ranges::any_of(mesh.Index.last(mesh.Index.size() % 3), [](int32_t index) { return index < 0; });
    if (highest >= mesh.Points.size() || wrongLeftOver) {
        TFaceCheck check;
        LeaveOutRunsPastThePoints(mesh, check);
        if (wrongLeftOver)
            check.CountLeftOut();
        // Nothing to tell of, such as the faces of no points, is no reason to be silent later.
        if (!check.TookNothing() && mesh.IndexField->FirstFoundPastThePoints())
            WarnOfFacesLeftOut("X3D", check,
                               {.Face = RunName(mesh.Family),
                                .Owner = FormatDot("the {} of {} points", geometry.X3DType(), mesh.Points.size())});
        highest = HighestDrawnPoint(mesh);
    }
    if (mesh.Drawn.empty())
        return 0;
    if (highest < mesh.Points.size())
        return highest + 1;

    mesh.IndexField->WarnWrongVertexIndex(geometry.X3DType(), int32_t(highest), mesh.Points.size());
    return std::nullopt;
}

/// Whether arrays with an element for each point need indexes to draw the right ones.
bool NeedsIndexes(const TMeshTopology& mesh)
{
    // Without an index the positions ascend, so the last one tells whether any were left out.
    return mesh.IndexField || mesh.Wireframe || (!mesh.Drawn.empty() && mesh.Drawn.back() + 1 != mesh.Drawn.size());
}

/// One element for the drawn vertices at each point that have the same normal, bit for bit, in the order in which they
/// are first drawn.
TSharedElements ShareElementsByNormal(const TMeshTopology& mesh, const TVertexNormals& normals, size_t usedPoints)
{
    constexpr uint32_t none = UINT32_MAX;
    TSharedElements shared;
    // The drawn vertices come in order, so each finds its place at the end.
    shared.OfVertex.reserve(mesh.Drawn.size());
    // The elements of a point, newest first: the first in `firstOfPoint`, each next one in `nextOfPoint`.
    std::vector<uint32_t> firstOfPoint(usedPoints, none);
    std::vector<uint32_t> nextOfPoint;
    // Untouched room costs no memory, and growing would copy.
    nextOfPoint.reserve(mesh.Drawn.size());
    shared.PointOfElement.reserve(mesh.Drawn.size());
    shared.Normals = TZeroedArray<TVector3>(mesh.Drawn.size());

    uint32_t count = 0;
    mesh.ForEachDrawn([&](size_t, uint32_t position, const TCoordRange& range) {
        const uint32_t point = mesh.PointNumber(position);
        const TVector3 normal = normals.Normal(mesh, position, range);
        uint32_t element = firstOfPoint[point];
        while (element != none && std::memcmp(&shared.Normals[element], &normal, sizeof(TVector3)) != 0)
            element = nextOfPoint[element];

        if (element == none) {
            element = count++;
            shared.Normals[element] = normal;
            shared.PointOfElement.push_back(point);
            nextOfPoint.push_back(std::exchange(firstOfPoint[point], element));
        }
        shared.OfVertex.push_back(element);
    });
    // Vertices beyond the last face are not drawn.
    shared.OfVertex.resize(mesh.Drawn.size());
    shared.Normals.Shrink(count);
    return shared;
}

/// One element for each item of crease-angle normals that is drawn, those of each point together, the points in
/// ascending order. The mesh's list of drawn vertices becomes that of their elements.
TSharedElements ShareElementsByCorners(TMeshTopology& mesh, TCornerNormals corners, size_t usedPoints)
{
    TSharedElements shared;
    std::vector<uint32_t>& elements = shared.OfVertex = std::move(mesh.Drawn);
    mesh.Drawn = {};
    corners.ReplacePositions(mesh.Index, elements);
    corners.ForgetCorners();

    // An item that no vertex draws, as those of faces of fewer than three corners are, gets no element.
    const size_t itemCount = corners.Normals().size();
    std::vector<uint64_t> drawn((itemCount + 63) / 64);
    bool unknown = false;
    for (const uint32_t item : elements) {
        if (item < itemCount)
            drawn[item / 64] |= uint64_t(1) << (item % 64);
        else
            unknown = true;
    }
    std::vector<uint32_t> before(drawn.size() + 1);
    for (size_t word = 0; word < drawn.size(); ++word)
        before[word + 1] = before[word] + uint32_t(std::popcount(drawn[word]));
    const uint32_t count = before.back();
    const auto elementOf = [&](uint32_t item) {
        const uint64_t lower = (uint64_t(1) << (item % 64)) - 1;
        return before[item / 64] + uint32_t(std::popcount(drawn[item / 64] & lower));
    };

    const auto isDrawn = [&](uint32_t item) { return (drawn[item / 64] & (uint64_t(1) << (item % 64))) != 0; };
    shared.PointOfElement.reserve(count);
    for (uint32_t point = 0; point < usedPoints; ++point) {
        const auto [first, end] = corners.ItemsOfPoint(int32_t(point));
        for (uint32_t item = first; item < end; ++item) {
            if (isDrawn(item))
                shared.PointOfElement.push_back(point);
        }
    }
    shared.Normals = std::move(corners).TakeNormals();
    if (count < itemCount) {
        uint32_t kept = 0;
        for (uint32_t item = 0; item < itemCount; ++item) {
            if (isDrawn(item))
                shared.Normals[kept++] = shared.Normals[item];
        }
        shared.Normals.Shrink(count);
    }
    if (count < itemCount || unknown) {
        ForEachStretchInParallel(elements.size(), [&](size_t begin, size_t end) {
            for (uint32_t& element : std::span(elements).subspan(begin, end - begin))
                element = element < itemCount ? elementOf(element) : 0;
        });
    }
    return shared;
}

/// An element for each point that is drawn, the points in ascending order, where arrays that follow the points would
/// otherwise hold many that are not: shapes that each draw a few points of one long list, as those that share a
/// coordinate node do, then hold only theirs. Nothing where most of the points are drawn, whose elements stay the
/// points themselves, which an animation of the points can rewrite in place.
std::optional<TSharedElements> ElementsOfDrawnPoints(const TMeshTopology& mesh, size_t usedPoints)
{
    if (!mesh.IndexField || mesh.Drawn.empty())
        return std::nullopt;
    std::vector<uint64_t> drawn((usedPoints + 63) / 64);
    for (const uint32_t position : mesh.Drawn) {
        const uint32_t point = mesh.PointNumber(position);
        drawn[point / 64] |= uint64_t(1) << (point % 64);
    }
    std::vector<uint32_t> before(drawn.size() + 1);
    for (size_t word = 0; word < drawn.size(); ++word)
        before[word + 1] = before[word] + uint32_t(std::popcount(drawn[word]));
    const uint32_t count = before.back();
    // Fewer elements than the points are worth losing the rewriting in place only where many points are not drawn.
    if (uint64_t(count) * 4 > uint64_t(mesh.Points.size()) * 3)
        return std::nullopt;

    TSharedElements shared;
    shared.OwnNormals = false;
    shared.PointOfElement.reserve(count);
    for (size_t word = 0; word < drawn.size(); ++word) {
        for (uint64_t bits = drawn[word]; bits != 0; bits &= bits - 1)
            shared.PointOfElement.push_back(uint32_t(word * 64 + std::countr_zero(bits)));
    }
    shared.OfVertex.resize(mesh.Drawn.size());
    ForEachStretchInParallel(mesh.Drawn.size(), [&](size_t begin, size_t end) {
        for (size_t vertex = begin; vertex < end; ++vertex) {
            const uint32_t point = mesh.PointNumber(mesh.Drawn[vertex]);
            const uint64_t lower = (uint64_t(1) << (point % 64)) - 1;
            shared.OfVertex[vertex] = before[point / 64] + uint32_t(std::popcount(drawn[point / 64] & lower));
        }
    });
    return shared;
}

/// Writes the normals that shared elements hold into the arrays, giving their memory back as it goes, so that the two
/// are not needed at once.
void MoveSharedNormals(TSharedElements& shared, TGeometryArrays& arrays)
{
    TZeroedArray<TVector3> normals = std::move(shared.Normals);
    if (!arrays.NormalOffset())
        return;
    const auto target = arrays.Coordinates<TVector3>(*arrays.NormalOffset());
    // In small steps, as the threads all begin at once.
    constexpr size_t step = 1 << 12;
    ForEachStretchInParallel(normals.size(), [&](size_t begin, size_t end) {
        for (size_t first = begin; first < end; first += step) {
            const size_t last = std::min(end, first + step);
            for (size_t element = first; element < last; ++element)
                target[element] = normals[element];
            DiscardPagesWithin(normals.data() + first, (last - first) * sizeof(TVector3));
        }
    });
}

/// Hands the order of drawing over to the arrays, which spoils the mesh and `shared`.
void MovePrimitives(TMeshTopology& mesh, TGeometryArrays& arrays, std::optional<TSharedElements>& shared)
{
    arrays.Primitive = mesh.Primitive;
    arrays.Counts = std::move(mesh.Counts);
    arrays.Faces = std::move(mesh.Faces);

    if (shared) {
        arrays.SetIndexes(std::move(shared->OfVertex));
    } else if (arrays.CoordinatePreserveGeometryOrder && NeedsIndexes(mesh)) {
        ForEachStretchInParallel(mesh.Drawn.size(), [&](size_t begin, size_t end) {
            for (uint32_t& vertex : std::span(mesh.Drawn).subspan(begin, end - begin))
                vertex = mesh.PointNumber(vertex);
        });
        arrays.SetIndexes(std::move(mesh.Drawn));
    }
}

/// Whether a unit of texture coordinates is made from the normals as the shape is drawn.
bool GeneratedFromNormals(const TGeometryArrays& arrays)
{
    using enum TTextureCoordinateGeneration;
    return std::ranges::any_of(arrays.TexCoords(), [](const std::optional<TGeometryTexCoord>& unit) {
        return unit && (unit->Generation == tgSphereMap || unit->Generation == tgCameraSpaceNormal ||
                        unit->Generation == tgWorldSpaceNormal || unit->Generation == tgCameraSpaceReflectionVector ||
                        unit->Generation == tgWorldSpaceReflectionVector);
    });
}

void LogLayout(const TArraysSource& source, bool followsPoints, const TGeometryArrays& arrays)
{
    WritelnLog("Renderer",
               "Shape {} rendered:\n"
               "- using original indexes (desired, makes more compact GPU representation (array count)): {}\n"
               "- preserving geometry order (desired, makes updating CoordinateInterpolator faster): {}\n"
               "- array count: {}",
               source.NiceName(), followsPoints ? "True" : "False",
               arrays.CoordinatePreserveGeometryOrder ? "True" : "False", arrays.Count());
}

} // namespace

TGeometryArrays TArraysGenerator::GenerateArrays(const TArraysSource& source, const TArraysOptions& options,
                                                 const TElementRoom& room) const
{
    TGeometryArrays arrays;
    TAbstractGeometryNode& geometry = source.Geometry;
    if (!geometry.InternalCoordinates(source.State).Field)
        return arrays;

    std::optional<TCornerNormals> corners = CreaseAngleCorners(source, FFamily);
    TMeshTopology mesh = BuildTopology(FFamily, geometry, source.State, options.FacesNeeded);
    const auto usedPoints = CountUsedPoints(mesh, geometry);
    if (!usedPoints)
        return arrays;

    const TFaceHints hints = FaceHintsOf(geometry, source.State);
    arrays.CullFace = hints.Solid;
    arrays.FrontFaceCcw = hints.Ccw;

    // The order of these is that of the components in an element.
    // Faces that name items that the geometry lacks lose those, and are drawn with what a face without them has.
    TFaceCheck lost;
    const TVertexTexCoords texCoords(source, mesh, geometry.Is<TPointSetNode_1>() ? 0 : options.TexCoordsNeeded, arrays,
                                     lost);
    const TVertexColors colors(source, mesh, arrays, lost);
    // The bumps of a normal map lean from the normal of each vertex, as do coordinates made from the normals.
    const bool byPlanes = !options.NormalsOfFlatFaces && !(options.ShapeBumpMappingUsed && BumpMappingAllowed()) &&
                          !GeneratedFromNormals(arrays);
    TVertexNormals normals(source, mesh, lost, std::move(corners), byPlanes);
    if (normals.ByPlanes())
        arrays.SetFlatFaces();
    if (!lost.TookNothing() && source.OriginalGeometry.FirstFoundLostItems())
        WarnOfFacesLeftOut("X3D", lost,
                           {.Face = RunName(mesh.Family), .Owner = FormatDot("the {}", geometry.X3DType())});
    std::optional<TVertexAttributes> attributes;
    if (FFamily != TFamily::Points)
        attributes.emplace(source, options, arrays);
    if (options.ShapeBumpMappingUsed && BumpMappingAllowed())
        arrays.AddTangent();

    const bool followsPoints = texCoords.FollowsPoints() && colors.FollowsPoints() && normals.FollowsPoints();
    arrays.CoordinatePreserveGeometryOrder = followsPoints || !mesh.IndexField;
    // An element for each drawn vertex takes several times the memory, on the GPU too, of one for each point. So
    // where the normals alone vary, as those smoothed within a crease angle do, the vertices of a point that have
    // equal normals share one. Faces that meet at a point seldom share a flat normal, so that search would be wasted.
    std::optional<TSharedElements> shared;
    if (!arrays.CoordinatePreserveGeometryOrder && texCoords.FollowsPoints() && colors.FollowsPoints() &&
        normals.MaySharePoints() && !arrays.TangentOffset()) {
        // The crease-angle normals of the corners already give each point its own, each once.
        if (auto taken = normals.TakeCorners())
            shared = ShareElementsByCorners(mesh, std::move(*taken), *usedPoints);
        else
            shared = ShareElementsByNormal(mesh, normals, *usedPoints);
    } else {
        normals.FindCornersByPosition(mesh.Index);
        if (arrays.CoordinatePreserveGeometryOrder && (shared = ElementsOfDrawnPoints(mesh, *usedPoints)))
            arrays.CoordinatePreserveGeometryOrder = false;
    }
    // Elements that are the points, in order, would copy the positions bit for bit, and given normals for each point
    // too. A proxy is the shape's own, whereas the arrays may outlive the shape. Indexes would have the rasterizer
    // fetch each vertex from two places at random, which is slower than from one interleaved element.
    if (options.BorrowGeometryData && arrays.CoordinatePreserveGeometryOrder && !NeedsIndexes(mesh) &&
        &geometry == &source.OriginalGeometry) {
        arrays.BorrowPositions(mesh.Points);
        if (const auto given = normals.GivenPerPoint(mesh.Points.size()); !given.empty())
            arrays.BorrowNormals(given);
    }
    TElementWriter writer(mesh, !arrays.CoordinatePreserveGeometryOrder, *usedPoints, shared ? &*shared : nullptr);
    arrays.SetCount(writer.ElementCount(), room);
    if (LogShapeDetails)
        LogLayout(source, followsPoints, arrays);
    if (shared && shared->OwnNormals)
        MoveSharedNormals(*shared, arrays);

    if (const auto offset = arrays.PositionOffset())
        writer.CopyPerPoint("coordinates", arrays.Coordinates<TVector3>(*offset), mesh.Points);
    texCoords.Fill(writer);
    colors.Fill(writer);
    normals.Fill(writer, arrays);
    if (attributes)
        attributes->Fill(writer);
    if (arrays.TangentOffset())
        FillTangents(writer, arrays, geometry, normals, texCoords, options.ShapeBumpMappingTextureCoordinatesId);

    // The arrays hold the normals now; those of the shape are made anew should other arrays be asked for.
    source.Normals.Clear();

    if (!writer.Problem().empty() && source.OriginalGeometry.FirstFoundShortList())
        WritelnWarning("X3D", "Invalid number of items in an attribute array for shape \"{}\": {}", source.NiceName(),
                       writer.Problem());

    MovePrimitives(mesh, arrays, shared);
    return arrays;
}

bool BorrowedDataCurrent(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                         const TGeometryArrays& arrays)
{
    const auto current = [](std::span<const TVector3> borrowed, std::span<const TVector3> items) {
        return borrowed.data() == items.data() && borrowed.size() <= items.size();
    };
    return (arrays.PositionOffset() ||
            current(arrays.BorrowedPositions(), geometry.InternalCoordinates(state).Points)) &&
           (arrays.NormalOffset() || arrays.FlatFaces() ||
            current(arrays.BorrowedNormals(), GivenNormals(geometry, state)));
}

std::optional<TArraysGenerator> GetArraysGenerator(TAbstractGeometryNode& geometry)
{
    const auto family = FamilyOf(geometry);
    return family ? std::optional(TArraysGenerator(*family)) : std::nullopt;
}

} // namespace tarn
