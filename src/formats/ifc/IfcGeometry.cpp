/*
 * Turns IFC representation items into X3D nodes. `BuildItems` makes a group for a representation
 * and calls `BuildItem` for each item, which guards the path and leaves the choice by class to
 * `BuildItemNode`; that one calls `BuildItem` again for nested items. Leaves of the walk become
 * shapes in `MakeShape`, surfaces and texts with the `lit` appearance, curves and bounding boxes
 * with `unlit`. The walk shares `FOnPath`, the entities being built at the moment, so each
 * successful `Enter` needs its `Leave`. A null node means that there is nothing to draw, and
 * callers leave it out.
 */
#include "base/Log.h"
#include "base/Scalar.h"
#include "base/text/Strings.h"
#include "formats/ifc/IfcConversion.h"
#include "formats/ifc/IfcCurves.h"
#include "formats/ifc/IfcFile.h"
#include "formats/ifc/IfcMapping.h"
#include "formats/ifc/IfcPlacement.h"
#include "math/Directions.h"
#include "x3d/nodes/cadgeometry/IndexedQuadSetNode.h"
#include "x3d/nodes/geometry2d/Circle2DNode.h"
#include "x3d/nodes/geometry3d/BoxNode.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/IndexedLineSetNode.h"
#include "x3d/nodes/rendering/IndexedTriangleSetNode.h"
#include "x3d/nodes/rendering/LineSetNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/text/FontStyleNode.h"
#include "x3d/nodes/text/TextNode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace tarn {

using enum TIfcAttributeId;
using TId = TIfcClassId;

namespace {

constexpr std::string_view Category = "IFC";

/// Deeper nesting of items than this is taken for a broken file.
constexpr size_t MaxItemDepth = 200;

// Gives one coordinate for each point, in order and with repeats kept, so that the size of the
// result can serve as a vertex count.
std::vector<TVector3> PointsOf(std::span<TIfcEntity* const> points)
{
    std::vector<TVector3> coordinates;
    coordinates.reserve(points.size());
    for (const TIfcEntity* point : points)
        coordinates.push_back(point->Vector(CartesianPoint_Coordinates));
    return coordinates;
}

/// The points of an IfcCartesianPointList2D or 3D, with Z = 0 for the former.
std::vector<TVector3> PointListCoordinates(const TIfcEntity* list)
{
    // A missing list, like one of another class, gives no points, and the callers then make
    // geometry without any.
    if (!list)
        return {};
    if (list->IsA(TId::CartesianPointList3D))
        return list->List<TVector3>(CartesianPointList3D_CoordList);
    std::vector<TVector3> points;
    if (list->IsA(TId::CartesianPointList2D))
        for (const TVector2& point : list->List<TVector2>(CartesianPointList2D_CoordList))
            points.push_back({point.X, point.Y, 0});
    return points;
}

// Takes the points by value so that callers can move them in; a count that is needed afterwards
// has to be read before the call.
TNodePtr<TCoordinateNode> MakeCoordinate(std::vector<TVector3> points, const std::string& baseUrl,
                                         std::string_view name = {})
{
    auto coord = MakeNode<TCoordinateNode>(name, baseUrl);
    coord->FdPoint.SetValue(std::move(points));
    return coord;
}

/// A 1-based vertex number of a face set, through its PnIndex where it has one, counted from 0; -1 when invalid.
int32_t FaceVertex(TIfcInteger value, std::span<const TIfcInteger> pnIndex, size_t pointCount)
{
    // With a PnIndex of {5, 7, 9}, the value 2 becomes 7 and so vertex 6. The value 4 lies outside
    // that list and becomes 0, which the range check at the end turns into -1.
    if (!pnIndex.empty())
        value = value >= 1 && static_cast<uint64_t>(value) <= pnIndex.size() ? pnIndex[value - 1] : 0;
    // The numbers of X3D's faces are of 32 bits.
    const auto count = static_cast<TIfcInteger>(std::min<size_t>(pointCount, std::numeric_limits<int32_t>::max()));
    // The range is checked after the PnIndex is applied, since an entry of that list can itself
    // name a point that is not there.
    return value >= 1 && value <= count ? static_cast<int32_t>(value - 1) : -1;
}

void SetTransform(TTransformNode& transform, const TIfcTransform& value)
{
    transform.FdTranslation.SetValue(value.Translation);
    transform.FdRotation.SetValue(value.Rotation);
    transform.FdScale.SetValue(value.Scale);
}

} // namespace

// The one way by which the items of this file become shapes, so that each shape carries the
// metadata of its item and, where a mapping is kept, is tied to the current product.
TNodePtr<TShapeNode> TIfcConversion::MakeShape(const TIfcEntity& item, TAbstractGeometryNode& geometry,
                                               TAppearanceNode& appearance)
{
    auto shape = MakeNode<TShapeNode>("", FBaseUrl);
    SetIfcMetadata(*shape, item);
    shape->SetGeometry(&geometry);
    shape->SetAppearance(&appearance);
    // The mapping is optional: without it the graph is the same, but nothing notes here which
    // product the shape belongs to.
    if (FMapping)
        FMapping->ConnectShapeAndProduct(*shape, FProduct);
    return shape;
}

namespace {

/// Where a text box is pinned along one axis.
enum class TAlignEdge { None, Minimum, Middle, Maximum };

// `None` stands both for an edge that was not given and for one that was not understood;
// `EdgeToJustify` then uses its fallback.
struct TBoxAlignment {
    TAlignEdge Vertical = TAlignEdge::None;
    TAlignEdge Horizontal = TAlignEdge::None;
};

/// "center", or "<vertical>-<horizontal>" of "top", "middle", "bottom" and "left", "middle", "right"; in any case.
TBoxAlignment ParseBoxAlignment(std::string_view given)
{
    const std::string text = LowerCase(Trim(given));
    if (text.empty())
        return {};
    // This word has no hyphen, so it has to be met before the search for one, which would warn
    // about it.
    if (text == "center")
        return {TAlignEdge::Middle, TAlignEdge::Middle};
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        WritelnWarning(Category,
                       "Invalid IfcBoxAlignment for IfcTextLiteralWithExtent: \"{}\" (it is neither \"center\" nor "
                       "\"<vertical>-<horizontal>\")",
                       text);
        return {};
    }
    // Each axis knows its own words only. "left-top" therefore gives `None` on both axes and two
    // warnings, while "top-left" gives `Maximum` vertically and `Minimum` horizontally.
    const auto edge = [](std::string_view word, std::string_view minimum, std::string_view maximum) {
        if (word == minimum)
            return TAlignEdge::Minimum;
        if (word == "middle")
            return TAlignEdge::Middle;
        if (word == maximum)
            return TAlignEdge::Maximum;
        return TAlignEdge::None;
    };
    // Both views point into `text`, which lives to the end of the function; the result holds
    // enumerators and no views.
    const std::string_view vertical = std::string_view(text).substr(0, dash);
    const std::string_view horizontal = std::string_view(text).substr(dash + 1);
    // The halves are judged apart, so a wrong word on one axis leaves the other in force.
    TBoxAlignment alignment{edge(vertical, "bottom", "top"), edge(horizontal, "left", "right")};
    if (alignment.Vertical == TAlignEdge::None)
        WritelnWarning(Category, "Invalid vertical alignment for IfcTextLiteralWithExtent: {}", vertical);
    if (alignment.Horizontal == TAlignEdge::None)
        WritelnWarning(Category, "Invalid horizontal alignment for IfcTextLiteralWithExtent: {}", horizontal);
    return alignment;
}

// `forward` tells whether the text runs from the minimum of the axis to its maximum. A text that
// runs right to left and is pinned at its left edge has `Minimum` with `forward` false, which
// gives "END", as the text ends there.
std::string_view EdgeToJustify(TAlignEdge edge, bool forward, std::string_view fallback)
{
    switch (edge) {
    case TAlignEdge::None: return fallback;
    case TAlignEdge::Minimum: return forward ? "BEGIN" : "END";
    case TAlignEdge::Middle: return "MIDDLE";
    case TAlignEdge::Maximum: return forward ? "END" : "BEGIN";
    }
    // Reached for a value outside the enumeration. A new enumerator needs a case above, or it ends
    // here.
    throw EInternalError("EdgeToJustify: Invalid TAlignEdge value");
}

/// The lines of a text, split at CR LF, LF or CR.
std::vector<std::string> TextLines(std::string_view text)
{
    std::vector<std::string> lines;
    for (size_t begin = 0;;) {
        // The search may start at the very end of the text, after a final line break, and then
        // finds nothing: "a\n" gives "a" and an empty line, and an empty text gives one empty
        // line.
        const size_t end = text.find_first_of("\r\n", begin);
        // Without a further break `end` is `npos`, and the length that comes of it is cut by
        // `substr` to the rest of the text.
        lines.emplace_back(text.substr(begin, end - begin));
        if (end == std::string_view::npos)
            return lines;
        // CR LF counts as one break: in "a\r\nb" the break is found at 1 and the next line begins
        // at 3. Taken as two, it would put an empty line between them.
        begin = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
}

} // namespace

// Makes a Transform with one shape, whose Text has a FontStyle worked out from the path and the
// box alignment. The Transform is there without a placement too, so callers get the same structure
// either way.
TNodeRef TIfcConversion::BuildTextLiteral(const TIfcEntity& literal, TAppearanceNode& lit)
{
    auto style = MakeNode<TFontStyleNode>("", FBaseUrl);
    // Horizontal, left to right, top to bottom, for each path of the text.
    struct TPathStyle {
        std::string_view Path;
        bool Horizontal, LeftToRight, TopToBottom;
    };
    constexpr TPathStyle styles[] = {{"Down", false, true, true},
                                     {"Left", true, false, true},
                                     {"Up", false, true, false},
                                     {"Right", true, true, true},
                                     {"Unknown", true, true, true}};
    // `TIfcFile::Add` sets "Right" on each new text literal, so a text whose file gives no path
    // has a row in the table. A name without a row ends in an exception.
    const std::string_view path = literal.EnumerationName(TextLiteral_Path);
    const auto found = std::ranges::find(styles, path, &TPathStyle::Path);
    if (found == std::end(styles))
        throw EInternalError("TextLiteralFontStyle: Invalid TIfcTextPath value");
    style->FdHorizontal.SetValue(found->Horizontal);
    style->FdLeftToRight.SetValue(found->LeftToRight);
    style->FdTopToBottom.SetValue(found->TopToBottom);

    const TBoxAlignment alignment = ParseBoxAlignment(GetBoxAlignment(literal));
    // The vertical edges count from bottom to top, so a text that runs top to bottom goes against
    // them and is not `forward` for `EdgeToJustify`.
    const bool upward = !found->TopToBottom;
    // The major justification is along the line of text, the minor one across the lines. For
    // "bottom-right" and the path "Right", the horizontal edge is `Maximum` and forward, so major
    // is "END"; the vertical edge is `Minimum` against the direction, so minor is "END" as well.
    // For the path "Down" the two axes change places.
    const std::string_view major = found->Horizontal ? EdgeToJustify(alignment.Horizontal, found->LeftToRight, "BEGIN")
                                                     : EdgeToJustify(alignment.Vertical, upward, "BEGIN");
    // Without an edge the fallback is "FIRST", X3D's own default for the minor axis, which sets
    // the baseline of the first line at the origin, where "BEGIN" would set the top of that line.
    const std::string_view minor = found->Horizontal ? EdgeToJustify(alignment.Vertical, upward, "FIRST")
                                                     : EdgeToJustify(alignment.Horizontal, found->LeftToRight, "FIRST");
    style->FdJustify.SetValue({std::string(major), std::string(minor)});

    auto text = MakeNode<TTextNode>("", FBaseUrl);
    text->FdString.SetValue(TextLines(literal.Text(TextLiteral_Literal)));
    // Keeps the text visible from behind too.
    text->FdSolid.SetValue(false);
    text->SetFontStyle(style);

    auto transform = MakeNode<TTransformNode>("", FBaseUrl);
    if (const TIfcEntity* placement = literal.Reference(TextLiteral_Placement, TId::Placement)) {
        const TIfcTransform value = PlacementTransform(*placement);
        transform->FdTranslation.SetValue(value.Translation);
        transform->FdRotation.SetValue(value.Rotation);
    }
    transform->FdChildren.Add(MakeShape(literal, *text, lit));
    return transform;
}

// A plain text literal has no such attribute. The empty result is read by `ParseBoxAlignment` as
// no alignment, without a warning.
std::string_view GetBoxAlignment(const TIfcEntity& textLiteral)
{
    return textLiteral.IsA(TId::TextLiteralWithExtent) ? textLiteral.Text(TextLiteralWithExtent_BoxAlignment) : "";
}

// More slices for larger circles, in two linear ranges that meet at 32 for a radius of 1: 0.25 or
// less gives 16, 0.5 gives 21 (from 21.33), 3 gives 48, and 5 or more gives 64.
int CircleSlices(float radius)
{
    const double slices = radius < 1 ? MapRangeClamped(radius, 0.25, 1, 16, 32) : MapRangeClamped(radius, 1, 5, 32, 64);
    return static_cast<int>(std::nearbyint(slices));
}

// Puts an entity on the path that is being built. After false nothing was added, so the caller
// must not call `Leave`. The path holds the open entities and not those already finished, so an
// item that two others share is built for both.
bool TIfcConversion::Enter(const TIfcEntity& entity)
{
    // The size of the set is the depth of the nesting, so this also bounds the recursion: with 200
    // entities open, the next is refused.
    if (FOnPath.size() >= MaxItemDepth) {
        WritelnWarning(Category, "IFC objects nested deeper than {} levels, ignoring {}", MaxItemDepth,
                       entity.Class().IfcName);
        return false;
    }
    // The insertion is also the test: it fails where the entity is still open further up, which is
    // a cycle that would never end.
    if (!FOnPath.insert(&entity).second) {
        WritelnWarning(Category,
                       "IFC object {} (GUID \"{}\") refers to itself through other objects, ignoring the "
                       "reference that closes the cycle",
                       entity.Class().IfcName, entity.GlobalId);
        return false;
    }
    return true;
}

// Gives the points of the trimmed piece, or nothing where the trims cannot be applied;
// `BuildItemNode` then draws the basis curve in its full length, which the warning announces.
std::optional<std::vector<TVector3>> TIfcConversion::TrimmedCurvePoints(const TIfcEntity& trimmedCurve)
{
    // Looked up from the project at the first trimmed curve and kept for the later ones.
    if (!FRadiansPerAngleUnit)
        FRadiansPerAngleUnit = PlaneAngleUnit(FFile.Project);
    // The qualification is needed: the bare name would find this member, which hides the free
    // function.
    auto points = tarn::TrimmedCurvePoints(trimmedCurve, *FRadiansPerAngleUnit);
    if (!points)
        if (const TIfcEntity* basis = trimmedCurve.Reference(TrimmedCurve_BasisCurve, TId::Curve))
            if (FUntrimmed.First(basis->ClassId()))
                WritelnWarning(Category, "IfcTrimmedCurve of an {} is drawn whole, as its trims are not applied",
                               basis->Class().IfcName);
    return points;
}

// The test goes by class and ignores `role`, so a warning stands for a class of entities and not
// for each one that is left out.
void TIfcConversion::SayNotDrawn(const TIfcEntity& entity, std::string_view role)
{
    if (!FNotDrawn.First(entity.ClassId()))
        return;
    if (role.empty())
        WritelnWarning(Category, "{} is not drawn", entity.Class().IfcName);
    else
        WritelnWarning(Category, "{}, {}, is not drawn", entity.Class().IfcName, role);
}

// Adds up what the face sets recorded while they were built, so it tells the whole only after the
// conversion of the items.
TFaceCheck TIfcConversion::LeftOutFaces() const
{
    TFaceCheck all;
    for (const auto& [faceSet, check] : FLeftOutFaces)
        all += check;
    return all;
}

// Gives a group even if none of the items can be drawn. It does not put the representation itself
// on the path; the branch for mapped items does so before it calls this.
TNodeRef TIfcConversion::BuildItems(const TIfcEntity& representation, TAppearanceNode& lit, TAppearanceNode& unlit)
{
    auto group = MakeNode<TGroupNode>("", FBaseUrl);
    group->SetMetadataString("IFC_ListOfChildren", "TIfcRepresentationItem");
    for (const TIfcEntity* item : representation.References(Representation_Items))
        if (TNodeRef node = BuildItem(*item, lit, unlit))
            group->FdChildren.Add(node);
    return group;
}

// Nested items have to come through here and not straight to `BuildItemNode`, or cycles and depth
// would go unnoticed.
TNodeRef TIfcConversion::BuildItem(const TIfcEntity& item, TAppearanceNode& lit, TAppearanceNode& unlit)
{
    if (!Enter(item))
        return nullptr;
    TNodeRef node;
    // The item has to leave the path on an exception too; left there, it would look like a cycle
    // the next time it is met.
    try {
        node = BuildItemNode(item, lit, unlit);
    } catch (...) {
        Leave(item);
        throw;
    }
    Leave(item);
    return node;
}

// Takes the first branch whose class fits. `IsA` also holds for derived classes, so a special
// class has to be tested before the general one.
TNodeRef TIfcConversion::BuildItemNode(const TIfcEntity& item, TAppearanceNode& lit, TAppearanceNode& unlit)
{
    // A reference that is missing, or is no representation item, gives null just as an item that
    // cannot be drawn does.
    const auto child = [&](TIfcAttributeId id) -> TNodeRef {
        const TIfcEntity* referenced = item.Reference(id, TId::RepresentationItem);
        return referenced ? BuildItem(*referenced, lit, unlit) : nullptr;
    };
    // The group carries the metadata of the item and is returned even when it stays empty; members
    // of other classes are passed over.
    const auto groupOf = [&](std::span<TIfcEntity* const> items) {
        auto group = MakeNode<TGroupNode>("", FBaseUrl);
        SetIfcMetadata(*group, item);
        for (const TIfcEntity* member : items)
            if (member->IsA(TId::RepresentationItem))
                if (TNodeRef node = BuildItem(*member, lit, unlit))
                    group->FdChildren.Add(node);
        return group;
    };

    // The solid is made of two shapes, the walls as quads and the two caps as polygons, under one
    // Transform for its position.
    if (item.IsA(TId::ExtrudedAreaSolid)) {
        auto sides = MakeNode<TIndexedQuadSetNode>("", FBaseUrl);
        auto caps = MakeNode<TIndexedFaceSetNode>("", FBaseUrl);
        // Goes to the caps below: an outline that is not convex needs its polygons triangulated
        // with care, and `AppendCrossSection` has the say on that.
        bool convex = true;
        const TIfcEntity* area = item.Reference(SweptAreaSolid_SweptArea, TId::ProfileDef);
        if (area) {
            TVector2List outline;
            AppendCrossSection(*area, outline, convex);
            // Without a direction a solid is extruded along its Z, as IFC's own default.
            const TVector3 direction =
                NormalizedDirection(item.Reference(ExtrudedAreaSolid_ExtrudedDirection), {0, 0, 1});
            const TVector3 extrusion = direction * item.Float(ExtrudedAreaSolid_Depth);
            // A closed outline repeats its first point at the end, so a square has five points
            // here and gives ten coordinates.
            const auto n = static_cast<int32_t>(outline.size());
            if (n > 0) {
                std::vector<TVector3> points;
                points.reserve(2 * n);
                // The two ends are interleaved: point i of the outline is at 2i, and its extruded
                // copy at 2i + 1. The indexes of both walls and caps rely on this.
                for (const TVector2& point : outline) {
                    points.push_back({point.X, point.Y, 0});
                    points.push_back(points.back() + extrusion);
                }
                // The coordinates are named by the GlobalId or, without one, by an identifier that
                // stays the same from one reading to the next. `DerivedId` does not store it in
                // the entity.
                const std::string id = item.GlobalId.empty() ? FFile.DerivedId(item) : item.GlobalId;
                auto coord = MakeCoordinate(std::move(points), FBaseUrl, "ExtrudedAreaSolid_Coordinate_" + id);
                // Walls and caps share one Coordinate node, so a change of its points keeps them
                // joined.
                sides->SetCoord(coord);
                caps->SetCoord(coord);

                std::vector<int32_t> quads;
                // One quad for each edge of the outline, going along the base and back along the
                // top: the first is 0, 2, 3, 1. A single point gives none.
                for (int32_t i = 0; i + 1 < n; ++i)
                    quads.insert(quads.end(), {2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1});
                sides->FdIndex.SetValue(std::move(quads));

                // An outline that does not return exactly to its first point encloses no area, so
                // it gets walls without caps.
                if (n > 1 && PerfectlyEquals(outline.front(), outline.back())) {
                    std::vector<int32_t> faces;
                    for (int cap = 0; cap < 2; ++cap) {
                        // Stops before the last point, which repeats the first. The square gives
                        // 0, 2, 4, 6 for the base and 1, 3, 5, 7 for the top, each closed by -1.
                        for (int32_t i = 0; i + 1 < n; ++i)
                            faces.push_back(2 * i + cap);
                        faces.push_back(-1);
                    }
                    caps->FdCoordIndex.SetValue(std::move(faces));
                }
            }
        }
        // Both sides are drawn, as the direction of the outline is not checked, and the two caps
        // run the same way round although they face apart. Normals for each face and a crease
        // angle of 0 keep the edges sharp.
        sides->FdSolid.SetValue(false);
        sides->FdNormalPerVertex.SetValue(false);
        caps->FdSolid.SetValue(false);
        caps->FdCreaseAngle.SetValue(0);
        caps->FdConvex.SetValue(convex);

        auto transform = MakeNode<TTransformNode>("", FBaseUrl);
        SetIfcMetadata(*transform, item);
        if (const TIfcEntity* position = item.Reference(SweptAreaSolid_Position, TId::Placement))
            SetTransform(*transform, PlacementTransform(*position));
        transform->FdChildren.Add(MakeShape(item, *sides, lit));
        transform->FdChildren.Add(MakeShape(item, *caps, lit));
        return transform;
    }

    if (item.IsA(TId::PolygonalFaceSet) || item.IsA(TId::TriangulatedFaceSet)) {
        std::vector<TVector3> points =
            PointListCoordinates(item.Reference(TessellatedFaceSet_Coordinates, TId::CartesianPointList_Spec));
        // Read now, as the points are moved into their node at the end of this branch.
        const size_t count = points.size();
        const bool polygonal = item.IsA(TId::PolygonalFaceSet);
        const auto& pnIndex =
            item.List<TIfcInteger>(polygonal ? PolygonalFaceSet_PnIndex : TriangulatedFaceSet_PnIndex);
        std::vector<int32_t> indexes;
        // A face that names a vertex that is not there is left out.
        TFaceCheck check;
        // One buffer for the corners of all faces, which saves an allocation for each.
        std::vector<int32_t> corners;
        const auto addFace = [&](const auto& values) {
            corners.clear();
            for (const TIfcInteger value : values)
                corners.push_back(FaceVertex(value, pnIndex, count));
            // A corner of -1 must not get into the indexes, where it would end the face early and
            // make another of the rest. So a face is added whole or not at all.
            if (check.Keeps(corners, count))
                indexes.insert(indexes.end(), corners.begin(), corners.end());
        };

        TNodePtr<TAbstractComposedGeometryNode> geometry;
        if (polygonal) {
            for (const TIfcEntity* face : item.References(PolygonalFaceSet_Faces)) {
                // The end mark is written only if the face added something, since a face left out
                // would otherwise leave a stray -1.
                const size_t before = indexes.size();
                addFace(face->List<TIfcInteger>(IndexedPolygonalFace_CoordIndex));
                if (indexes.size() != before)
                    indexes.push_back(-1);
            }
            auto faceSet = MakeNode<TIndexedFaceSetNode>("", FBaseUrl);
            faceSet->FdCoordIndex.SetValue(std::move(indexes));
            faceSet->FdCreaseAngle.SetValue(0);
            // The backs of a closed set cannot be seen from outside, so they may be skipped; an
            // open set needs both sides.
            faceSet->FdSolid.SetValue(item.Boolean(PolygonalFaceSet_Closed));
            geometry = faceSet;
        } else {
            // A triangle set has no end marks: its indexes are read three at a time, so leaving
            // out a whole triangle keeps the others in step.
            for (const TIfcIntegerTriple& triangle : item.List<TIfcIntegerTriple>(TriangulatedFaceSet_CoordIndex))
                addFace(std::array{triangle.X, triangle.Y, triangle.Z});
            auto triangleSet = MakeNode<TIndexedTriangleSetNode>("", FBaseUrl);
            triangleSet->FdIndex.SetValue(std::move(indexes));
            triangleSet->FdNormalPerVertex.SetValue(false);
            triangleSet->FdSolid.SetValue(item.Boolean(TriangulatedFaceSet_Closed));
            geometry = triangleSet;
        }
        // Recorded under the entity of the face set, for `LeftOutFaces` to add up.
        if (!check.TookNothing())
            FLeftOutFaces.emplace(&item, check);
        // The points stay complete, including those that no kept face uses, as the indexes count
        // from the start of the full list.
        geometry->SetCoord(MakeCoordinate(std::move(points), FBaseUrl));
        return MakeShape(item, *geometry, lit);
    }

    // Each bound of a face becomes a polygon with points of its own. Corners that faces have in
    // common are thus stored once for each use.
    if (item.IsA(TId::ConnectedFaceSet)) {
        std::vector<TVector3> points;
        std::vector<int32_t> indexes;
        for (const TIfcEntity* face : item.References(ConnectedFaceSet_CfsFaces)) {
            if (!face->IsA(TId::Face))
                continue;
            for (const TIfcEntity* bound : face->References(Face_Bounds)) {
                const TIfcEntity* loop = bound->Reference(FaceBound_Bound, TId::PolyLoop);
                if (!loop) {
                    // Asked again without a class, to tell a bound of another kind, which is worth
                    // a warning, from one that is not there.
                    if (const TIfcEntity* other = bound->Reference(FaceBound_Bound))
                        SayNotDrawn(*other, "the bound of a face");
                    continue;
                }
                std::vector<TVector3> polygon = PointsOf(loop->References(PolyLoop_Polygon));
                // The bound is to be followed backwards, so corners 1, 2, 3 become 3, 2, 1, and
                // the normal turns with them.
                if (!bound->Boolean(FaceBound_Orientation))
                    std::ranges::reverse(polygon);
                for (const TVector3& point : polygon) {
                    // The index is taken before the point is added, so it is that of the new
                    // point: after a first triangle the second one gets 3, 4, 5.
                    indexes.push_back(static_cast<int32_t>(points.size()));
                    points.push_back(point);
                }
                indexes.push_back(-1);
            }
        }
        auto faceSet = MakeNode<TIndexedFaceSetNode>("", FBaseUrl);
        faceSet->SetCoord(MakeCoordinate(std::move(points), FBaseUrl));
        faceSet->FdCoordIndex.SetValue(std::move(indexes));
        faceSet->FdSolid.SetValue(false);
        faceSet->FdCreaseAngle.SetValue(0);
        return MakeShape(item, *faceSet, lit);
    }

    // The faces of an advanced B-rep are bounded by curves on surfaces, which are not drawn.
    if (item.IsA(TId::AdvancedBrep)) {
        SayNotDrawn(item);
        return nullptr;
    }
    // An advanced B-rep is also of this class, which is why it is turned away before this test.
    if (item.IsA(TId::ManifoldSolidBrep))
        return child(ManifoldSolidBrep_Outer);

    if (item.IsA(TId::BooleanResult)) {
        // Without a first operand there is nothing to start from, and the second is not drawn
        // alone.
        if (!item.Reference(BooleanResult_FirstOperand))
            return nullptr;
        auto group = MakeNode<TGroupNode>("", FBaseUrl);
        SetIfcMetadata(*group, item);
        if (TNodeRef first = child(BooleanResult_FirstOperand))
            group->FdChildren.Add(first);
        // A difference cannot be cut here, so it shows what it cuts from.
        if (item.EnumerationName(BooleanResult_Operator) != "Difference")
            if (TNodeRef second = child(BooleanResult_SecondOperand))
                group->FdChildren.Add(second);
        MaterialAdjust(*group, {1, 1, 1}, 0.9f, false);
        return group;
    }

    // Two nested Transforms, the outer for the target and the inner for the origin of the map,
    // hold the items of the mapped representation. They are built anew for each mapped item, so
    // two uses of a map give two sets of nodes.
    if (item.IsA(TId::MappedItem)) {
        auto target = MakeNode<TTransformNode>("", FBaseUrl);
        SetIfcMetadata(*target, item);
        // Both Transforms carry the metadata of the same item, and this entry tells them apart.
        target->SetMetadataString("IFC_MappedItem_Purpose", "MappingTarget");
        if (const TIfcEntity* op = item.Reference(MappedItem_MappingTarget, TId::CartesianTransformationOperator))
            SetTransform(*target, OperatorTransform(*op));
        const TIfcEntity* source = item.Reference(MappedItem_MappingSource, TId::RepresentationMap);
        if (!source)
            return target;
        auto origin = MakeNode<TTransformNode>("", FBaseUrl);
        SetIfcMetadata(*origin, item);
        origin->SetMetadataString("IFC_MappedItem_Purpose", "MappingSource.MappingOrigin");
        if (const TIfcEntity* placement = source->Reference(RepresentationMap_MappingOrigin, TId::Placement)) {
            const TIfcTransform transform = PlacementTransform(*placement);
            const TVector4& rotation = transform.Rotation;
            origin->FdTranslation.SetValue(-transform.Translation);
            origin->FdRotation.SetValue({rotation.X, rotation.Y, rotation.Z, -rotation.W});
        }
        target->FdChildren.Add(origin);
        // The representation goes on the path as well as the items, so a map that leads back to
        // its own representation is stopped here.
        if (const TIfcEntity* mapped = source->Reference(RepresentationMap_MappedRepresentation, TId::Representation))
            if (Enter(*mapped)) {
                origin->FdChildren.Add(BuildItems(*mapped, lit, unlit));
                Leave(*mapped);
            }
        return target;
    }

    if (item.IsA(TId::Polyline)) {
        auto lines = MakeNode<TLineSetNode>("", FBaseUrl);
        std::vector<TVector3> points = PointsOf(item.References(Polyline_Points));
        // One strip through all the points. The count has to be set before the points are moved
        // away in the next step.
        lines->FdVertexCount.SetValue({static_cast<int32_t>(points.size())});
        lines->SetCoord(MakeCoordinate(std::move(points), FBaseUrl));
        return MakeShape(item, *lines, unlit);
    }

    if (item.IsA(TId::IndexedPolyCurve)) {
        std::vector<TVector3> points =
            PointListCoordinates(item.Reference(IndexedPolyCurve_Points, TId::CartesianPointList_Spec));
        const auto segments = item.References(IndexedPolyCurve_Segments);
        TNodePtr<TAbstractGeometryNode> geometry;
        // A curve without segments joins its points in the order of the list, as one strip.
        if (segments.empty()) {
            auto lines = MakeNode<TLineSetNode>("", FBaseUrl);
            lines->FdVertexCount.SetValue({static_cast<int32_t>(points.size())});
            lines->SetCoord(MakeCoordinate(std::move(points), FBaseUrl));
            geometry = lines;
        } else {
            std::vector<int32_t> indexes;
            // Arcs add points of their own after these, which no segment names.
            const size_t given = points.size();
            for (const TIfcEntity* segment : segments) {
                const auto& values =
                    segment->List<TIfcInteger>(segment->IsA(TId::LineIndex) ? LineIndex_Value : ArcIndex_Value);
                if (!segment->IsA(TId::LineIndex) && !segment->IsA(TId::ArcIndex)) {
                    SayNotDrawn(*segment, "a segment of an IfcIndexedPolyCurve");
                    continue;
                }
                // Checked against `given` and not the present size, which grows with each arc;
                // otherwise a wrong number could hit a point that an earlier arc added.
                if (std::ranges::any_of(values, [&](TIfcInteger v) { return v < 1 || uint64_t(v) > given; })) {
                    WritelnWarning(Category, "IfcIndexedPolyCurve segment refers to points that it does not have, "
                                             "ignoring the segment");
                    continue;
                }
                if (segment->IsA(TId::ArcIndex) && values.size() == 3) {
                    // The arc's own points go after the file's, and the strip runs through them.
                    const std::vector<TVector3> arc =
                        ArcThroughPoints(points[values[0] - 1], points[values[1] - 1], points[values[2] - 1]);
                    // The ends of the arc are the given points, so that neighbouring segments meet
                    // in one vertex, and just the points between are added. With three points
                    // given, and an arc of five points through 1, 2, 3, the strip is 0, 3, 4, 5,
                    // 2.
                    indexes.push_back(static_cast<int32_t>(values[0] - 1));
                    for (size_t i = 1; i + 1 < arc.size(); ++i) {
                        indexes.push_back(static_cast<int32_t>(points.size()));
                        points.push_back(arc[i]);
                    }
                    indexes.push_back(static_cast<int32_t>(values[2] - 1));
                } else {
                    for (const TIfcInteger value : values)
                        indexes.push_back(static_cast<int32_t>(value - 1));
                }
                // Ends the strip, so each segment is a line of its own even where the next begins
                // at the same point.
                indexes.push_back(-1);
            }
            auto lines = MakeNode<TIndexedLineSetNode>("", FBaseUrl);
            lines->FdCoordIndex.SetValue(std::move(indexes));
            lines->SetCoord(MakeCoordinate(std::move(points), FBaseUrl));
            geometry = lines;
        }
        return MakeShape(item, *geometry, unlit);
    }

    if (item.IsA(TId::TrimmedCurve)) {
        std::optional<std::vector<TVector3>> points = TrimmedCurvePoints(item);
        // Goes through `child`, so the basis curve is checked for cycles like other nested items.
        if (!points)
            return child(TrimmedCurve_BasisCurve);
        auto lines = MakeNode<TLineSetNode>("", FBaseUrl);
        lines->FdVertexCount.SetValue({static_cast<int32_t>(points->size())});
        lines->SetCoord(MakeCoordinate(std::move(*points), FBaseUrl));
        return MakeShape(item, *lines, unlit);
    }
    // The segments are drawn one by one in a group and are not joined into a single strip.
    if (item.IsA(TId::CompositeCurve))
        return groupOf(item.References(CompositeCurve_Segments));
    if (item.IsA(TId::CompositeCurveSegment))
        return child(CompositeCurveSegment_ParentCurve);
    if (item.IsA(TId::GeometricCurveSet))
        return groupOf(item.References(GeometricCurveSet_Elements));

    if (item.IsA(TId::Circle) || item.IsA(TId::Ellipse)) {
        const bool circle = item.IsA(TId::Circle);
        const float a = circle ? item.Float(Circle_Radius) : item.Float(Ellipse_SemiAxis1);
        // A circle has no second radius; the 0 also lets the larger of the two, by which the
        // slices are chosen, be the radius.
        const float b = circle ? 0 : item.Float(Ellipse_SemiAxis2);
        auto geometry = MakeNode<TCircle2DNode>("", FBaseUrl);
        geometry->FdRadius.SetValue(a);
        geometry->FdRadiusY.SetValue(b);
        geometry->FdSlices.SetValue(CircleSlices(std::max(a, b)));
        TNodeRef shape = MakeShape(item, *geometry, unlit);
        if (const TIfcEntity* position = item.Reference(Conic_Position, TId::Placement)) {
            const TIfcTransform transform = PlacementTransform(*position);
            // A rotation by an angle of 0 does nothing whatever its axis, so W alone decides. A
            // conic that is not moved is returned as a bare shape.
            if (!transform.Translation.IsPerfectlyZero() || transform.Rotation.W != 0) {
                auto placed = MakeNode<TTransformNode>("", FBaseUrl);
                placed->FdTranslation.SetValue(transform.Translation);
                placed->FdRotation.SetValue(transform.Rotation);
                placed->FdChildren.Add(shape);
                return placed;
            }
        }
        return shape;
    }

    if (item.IsA(TId::BoundingBox)) {
        const TVector3 size(item.Float(BoundingBox_XDim), item.Float(BoundingBox_YDim), item.Float(BoundingBox_ZDim));
        auto box = MakeNode<TBoxNode>("", FBaseUrl);
        box->FdSize.SetValue(size);
        auto shape = MakeShape(item, *box, unlit);
        // The box is in the graph but hidden; it shows as a wireframe once something makes it
        // visible.
        shape->FdVisible.SetValue(false);
        shape->SetShading(TShading::shWireframe);
        auto transform = MakeNode<TTransformNode>("", FBaseUrl);
        const TIfcEntity* corner = item.Reference(BoundingBox_Corner, TId::CartesianPoint);
        // X3D centres a Box on its origin, while IFC gives a corner, so the box moves by half its
        // size. A corner of (1, 0, 0) with a size of (2, 4, 6) gives (2, 2, 3). A missing corner
        // counts as the origin.
        transform->FdTranslation.SetValue((corner ? corner->Vector(CartesianPoint_Coordinates) : TVector3()) +
                                          size / 2);
        transform->FdChildren.Add(shape);
        return transform;
    }

    if (item.IsA(TId::TextLiteral))
        return BuildTextLiteral(item, lit);

    // Items of all other classes end here and are left out by the caller, so one unknown item does
    // not stop the rest of the model.
    SayNotDrawn(item);
    return nullptr;
}

} // namespace tarn
