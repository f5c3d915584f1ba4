/*
 * Answers for the box, the counts, the vertex ranges and the common field data of a geometry.
 * Counts come from the node's own coordinates, else from a proxy, the one given or one built for
 * the call; a box that the shape declares goes before both. A proxy is asked under its own state,
 * if it has one, and is handed no proxy in turn. Field data is reached through the virtual field
 * getters, so a getter that gives null leads to a null, empty or remembered answer here.
 */
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

#include "base/Log.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/environmentaleffects/FogCoordinateNode.h"
#include "x3d/nodes/rendering/ColorNode.h"
#include "x3d/nodes/rendering/ColorRGBANode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/rendering/TangentNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/texturing/AbstractSingleTextureCoordinateNode.h"
#include "x3d/nodes/texturing/MultiTextureCoordinateNode.h"

namespace tarn {

namespace {

template <class T>
T* NodeIn(const TSFNode* field)
{
    return field ? NodeCast<T>(field->Value()) : nullptr;
}

TBox3D DeclaredBox(const TX3DGraphTraverseState& state)
{
    return state.ShapeNode ? state.ShapeNode->BBox() : TBox3D();
}

TBox3D PointsBox(const TCoordinates& coordinates)
{
    // The field's box covers all its items, so it serves only when the points are the entire
    // field. A VRML 1.0 PointSet that uses 5 of 8 points gets a box made from those 5.
    const bool whole = coordinates.Field && coordinates.Field->Count() == coordinates.Points.size();
    return whole ? coordinates.Field->PointsBox() : TBox3D::FromPoints(coordinates.Points);
}

// The index returned is the place in the whole list: nodes of other classes are passed over but
// still counted. If the second of two nodes is the first that matches, the index is 1.
TTextureMapping FindMappingAmong(TNodeSpan nodes, std::string_view mapping)
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        auto* single = NodeCast<TAbstractSingleTextureCoordinateNode>(nodes[i]);
        if (single && (mapping.empty() || single->Mapping() == mapping))
            return {single, int(i)};
    }
    return {};
}

} // namespace

TBox3D TAbstractGeometryNode::BoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy)
{
    const TBox3D declared = DeclaredBox(state);
    // The proxy is placed by the transformation of its own state where it has one, not by that of
    // `state`. A declared box or own coordinates rule this path out, as both lie in this node's
    // local space.
    if (proxy && declared.IsEmpty() && !InternalCoord(state))
        return proxy.Geometry->BoundingBox(proxy.StateOr(state), {});

    // The declared box is tested here too, because an override of LocalBoundingBox, such as that
    // of TEmptyGeometry, need not look at it.
    return (declared.IsEmpty() ? LocalBoundingBox(state, {}) : declared).Transform(state.Transform());
}

TBox3D TAbstractGeometryNode::LocalBoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy)
{
    if (const TBox3D declared = DeclaredBox(state); !declared.IsEmpty())
        return declared;
    if (const auto coordinates = InternalCoord(state))
        return PointsBox(*coordinates);

    const TGeometryProxy used = GivenOrNewProxy(state, proxy);
    return used ? used.Geometry->LocalBoundingBox(used.StateOr(state), {}) : TBox3D();
}

size_t TAbstractGeometryNode::VerticesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy)
{
    const auto coordinates = InternalCoord(state);
    // Counts all points, including those that no index names.
    return coordinates ? coordinates->Points.size() : ProxyVerticesCount(state, proxy);
}

size_t TAbstractGeometryNode::ProxyVerticesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy)
{
    const TGeometryProxy used = GivenOrNewProxy(state, proxy);
    // A node that has neither coordinates nor a proxy must override VerticesCount, or the call
    // ends here.
    if (!used)
        throw EInternalError(
            "{}: TAbstractGeometryNode.VerticesCount not overridden, and node not coordinate-based and without a Proxy",
            Class().ClassName);
    return used.Geometry->VerticesCount(used.StateOr(state), {});
}

size_t TAbstractGeometryNode::TrianglesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy)
{
    const auto coordinates = InternalCoord(state);
    if (!coordinates) {
        const TGeometryProxy used = GivenOrNewProxy(state, proxy);
        if (!used)
            throw EInternalError("{}: TAbstractGeometryNode.TrianglesCount not overridden, and node without a Proxy",
                                 Class().ClassName);
        return used.Geometry->TrianglesCount(used.StateOr(state), {});
    }

    switch (PolygonLayout()) {
    case TPolygonLayout::None: return 0;
    case TPolygonLayout::Triangles: return PositionCount(state) / 3;
    // The division comes first, so that left-over positions add nothing: 10 positions make 2 quads
    // and 4 triangles, where 10 / 2 would give 5.
    case TPolygonLayout::Quads: return PositionCount(state) / 4 * 2;
    // Faces, fans and strips. An index may be filled while the coordinate node is missing, hence
    // the test of the field.
    default: return coordinates->Field ? RangeTrianglesCount() : 0;
    }
}

size_t TAbstractGeometryNode::RangeTrianglesCount()
{
    size_t triangles = 0;
    // A run of n corners makes n - 2 triangles, whether face, fan or strip. The length is signed,
    // so that a run of 1 gives -1 and is raised to 0 instead of wrapping. The index 0 1 2 3 -1 4 5
    // 6 -1 has runs of 4 and 3, and so 2 + 1 = 3 triangles.
    const auto addRange = [&](int64_t length) { triangles += std::max<int64_t>(length - 2, 0); };

    if (const TMFLong* index = CoordIndexField())
        ForEachIndexRun(index->Items(), [&](const TCoordRange& run) { addRange(run.Count()); });
    else if (const auto ranges = InternalCoordRangesCounts())
        std::for_each(ranges->Counts.begin(), ranges->Counts.end(), addRange);
    return triangles;
}

TGeometryProxy TAbstractGeometryNode::GivenOrNewProxy(const TX3DGraphTraverseState& state, const TGeometryProxy& given)
{
    return given ? given : Proxy(state);
}

TCoordinates TAbstractGeometryNode::InternalCoordinates(const TX3DGraphTraverseState& state)
{
    const auto coordinates = InternalCoord(state);
    if (!coordinates)
        throw ENotCoordinateBasedNode("Node {} is not a coordinate-based node", X3DType());
    return *coordinates;
}

size_t TAbstractGeometryNode::PositionCount(const TX3DGraphTraverseState& state)
{
    const TCoordinates coordinates = InternalCoordinates(state);
    const TMFLong* index = CoordIndexField();
    // Without a coordinate field the index names nothing, and the empty points give 0.
    return coordinates.Field && index ? index->Count() : coordinates.Points.size();
}

// Lays the counts end to end over the points. With counts 3, 1, 4, a minimum of 2 and 8 points,
// the ranges are 0 to 3 with number 0 and 4 to 8 with number 2; the count of 1 is left out with a
// warning.
std::vector<TCoordRange> TAbstractGeometryNode::CountedRanges(size_t pointCount)
{
    const auto counts = InternalCoordRangesCounts();
    if (!counts)
        throw EInternalError("{}.InternalMakeCoordRanges: either CoordIndex or InternalCoordRangesCounts must be "
                             "defined to split coordinates",
                             Class().ClassName);

    std::vector<TCoordRange> ranges;
    ranges.reserve(counts->Counts.size());
    uint32_t begin = 0;
    for (uint32_t number = 0; number < counts->Counts.size(); ++number) {
        const int32_t count = counts->Counts[number];
        // The sum is made in 64 bits, so that a huge count cannot wrap round and pass the test
        // below. A negative count takes no points.
        const uint64_t end = uint64_t{begin} + std::max(count, 0);
        // Once a count goes past the points, the later ones have no place to begin, so the loop
        // ends; the ranges found before it are still returned.
        if (end > pointCount) {
            // Geometry that is made again, each time its points move, tells of the same counts once.
            if (!counts->Field || counts->Field->FirstFoundPastThePoints())
                WritelnWarning("VRML/X3D", "Too much {} (not enough coordinates) in {}", counts->RangesNoun, X3DType());
            break;
        }

        if (count < counts->MinimumCount)
            WritelnWarning("VRML/X3D", "{} is less than {} in {}", counts->CountName, counts->MinimumCount, X3DType());
        else
            ranges.push_back({number, begin, uint32_t(end)});
        // A range that was too short still uses up its points, so that the next one begins in the
        // right place.
        begin = uint32_t(end);
    }
    return ranges;
}

TAbstractColorNode* TAbstractGeometryNode::InternalColorNode()
{
    return NodeIn<TAbstractColorNode>(ColorField());
}

TMFColor* TAbstractGeometryNode::InternalColor()
{
    auto* color = NodeIn<TColorNode>(ColorField());
    return color ? &color->FdColor : nullptr;
}

TMFColorRGBA* TAbstractGeometryNode::InternalColorRGBA()
{
    auto* color = NodeIn<TColorRGBANode>(ColorField());
    return color ? &color->FdColor : nullptr;
}

TMFVec3f* TAbstractGeometryNode::InternalNormal()
{
    auto* normal = NodeIn<TNormalNode>(NormalField());
    return normal ? &normal->FdVector : nullptr;
}

TMFVec4f* TAbstractGeometryNode::InternalTangent()
{
    auto* tangent = NodeIn<TTangentNode>(TangentField());
    return tangent ? &tangent->FdVector : nullptr;
}

TMFFloat* TAbstractGeometryNode::InternalFogCoord()
{
    auto* fog = NodeIn<TFogCoordinateNode>(FogCoordField());
    return fog ? &fog->FdDepth : nullptr;
}

bool TAbstractGeometryNode::GetSolid()
{
    const TSFBool* field = SolidField();
    // Reads back what SetSolid stored when there is no field to send it to; GetConvex and
    // SetConvex work alike.
    return field ? field->Value() : FIgnoredSolid;
}

void TAbstractGeometryNode::SetSolid(bool solid)
{
    if (TSFBool* field = SolidField())
        field->Send(solid);
    else
        FIgnoredSolid = solid;
}

bool TAbstractGeometryNode::GetConvex()
{
    const TSFBool* field = ConvexField();
    return field ? field->Value() : FIgnoredConvex;
}

void TAbstractGeometryNode::SetConvex(bool convex)
{
    if (TSFBool* field = ConvexField())
        field->Send(convex);
    else
        FIgnoredConvex = convex;
}

TX3DNode* TAbstractGeometryNode::AllowedTexCoord()
{
    const TSFNode* field = TexCoordField();
    return field && field->CurrentChildAllowed() ? field->Value() : nullptr;
}

std::optional<TX3DNode*> TAbstractGeometryNode::InternalTexCoord(const TX3DGraphTraverseState&)
{
    // An optional that holds null, for a missing or disallowed node, differs from an empty one,
    // for a node without the field. Callers must test both levels.
    return TexCoordField() ? std::optional(AllowedTexCoord()) : std::nullopt;
}

TTextureMapping TAbstractGeometryNode::FindTextureMapping(std::string_view mapping, bool makeWarning)
{
    const auto* multi = NodeIn<TMultiTextureCoordinateNode>(TexCoordField());
    TX3DNode* const single = NodeIn<TAbstractSingleTextureCoordinateNode>(TexCoordField());
    if (!multi && !single)
        return {};

    // A single node is treated as a list of one, so that it gets index 0 from the same search.
    const TTextureMapping found = FindMappingAmong(multi ? multi->FdTexCoord.Items() : TNodeSpan(&single, 1), mapping);
    // First() comes last, so that a search that succeeds, or one that asks for no warning, does
    // not use up the only warning.
    if (found.Node || !makeWarning || mapping.empty() || !FMappingWarningDone.First())
        return found;

    if (multi)
        WritelnWarning("", "Texture mapping \"{}\" not found within MultiTextureCoordinate list", mapping);
    else
        WritelnWarning("", "Texture mapping \"{}\" not matching the only texture coordinate node possible", mapping);
    return {};
}

TTextureAxes TAbstractGeometryNode::GetTextureBounds2DST(const TVector3& localBoxSizes)
{
    if (!FTextureAxes) {
        // Sizes of 2, 5 and 3 give S = 1, the longest, and T = 2, the longer of the other two.
        // Later calls return these axes whatever sizes they pass.
        const int longest = MaxVectorCoord(localBoxSizes);
        const auto [first, second] = RestOf3DCoords(longest);
        FTextureAxes = {uint8_t(longest), uint8_t(localBoxSizes[first] >= localBoxSizes[second] ? first : second)};
    }
    return *FTextureAxes;
}

} // namespace tarn
