/*
 * Turns IFC profiles and curves into lists of 2D points. AppendCrossSection deals with profiles
 * and passes curves to AppendCurveSection, which calls back into it for the basis curve of a
 * trimmed curve that has no trimmed points. The caller's outline and convex flag travel through
 * that whole path. The flag is written only by the branches that decide it, so the caller gives it
 * a starting value.
 */
#include "base/Log.h"
#include "formats/ifc/IfcConversion.h"
#include "formats/ifc/IfcCurves.h"
#include "formats/ifc/IfcPlacement.h"
#include "math/Directions.h"

#include <cmath>
#include <numbers>

namespace tarn {

using enum TIfcAttributeId;
using TId = TIfcClassId;

namespace {

constexpr std::string_view Category = "IFC";

void TransformOutline(std::span<TVector2> points, const TIfcTransform& transform)
{
    for (TVector2& point : points) {
        // The turn is about the origin and comes before the move: with a half turn about Z and a
        // translation of (10, 0, 0), the point (2, 1) becomes (-2, -1) and then (8, -1). Z is
        // dropped afterwards.
        const TVector3 moved = RotatePointAroundAxis(transform.Rotation, {point.X, point.Y, 0}) + transform.Translation;
        point = {moved.X, moved.Y};
    }
}

} // namespace

void TIfcConversion::AppendCrossSection(const TIfcEntity& profileOrCurve, TVector2List& outline, bool& convex)
{
    const TIfcEntity& profile = profileOrCurve;
    if (profile.IsA(TId::Curve)) {
        // A trimmed curve can lead back to itself through its basis curve, which would recurse
        // without end. Leave belongs only to an Enter that succeeded: after a refused one it would
        // erase the entry of the outer call that is still running.
        if (Enter(profile)) {
            AppendCurveSection(profile, outline, convex);
            Leave(profile);
        }
    } else if (profile.IsA(TId::ArbitraryClosedProfileDef)) {
        if (const TIfcEntity* curve = profile.Reference(ArbitraryClosedProfileDef_OuterCurve, TId::Curve))
            AppendCrossSection(*curve, outline, convex);
    } else if (profile.IsA(TId::RectangleProfileDef)) {
        const float x = profile.Float(RectangleProfileDef_XDim) / 2;
        const float y = profile.Float(RectangleProfileDef_YDim) / 2;
        // The first corner is repeated to close the outline. An XDim of 4 and a YDim of 2 give
        // (-2, -1), (2, -1), (2, 1), (-2, 1) and (-2, -1). The convex flag keeps the caller's
        // value.
        outline.insert(outline.end(), {{-x, -y}, {x, -y}, {x, y}, {-x, y}, {-x, -y}});
        if (const TIfcEntity* position = profile.Reference(ParameterizedProfileDef_Position, TId::Axis2Placement2D))
            TransformOutline(outline, PlacementTransform(*position));
    } else {
        SayNotDrawn(profile, "the swept area of an IfcExtrudedAreaSolid");
    }
}

void TIfcConversion::AppendCurveSection(const TIfcEntity& curve, TVector2List& outline, bool& convex)
{
    if (curve.IsA(TId::Polyline)) {
        convex = false;
        outline.clear();
        for (const TIfcEntity* point : curve.References(Polyline_Points)) {
            const TVector3 coordinates = point->Vector(CartesianPoint_Coordinates);
            outline.push_back({coordinates.X, coordinates.Y});
        }
    } else if (curve.IsA(TId::IndexedPolyCurve)) {
        convex = false;
        // Without a list of either class, points stays empty, and any number in a segment is then
        // out of range.
        const TIfcEntity* list = curve.Reference(IndexedPolyCurve_Points, TId::CartesianPointList_Spec);
        std::vector<TVector2> points;
        if (list && list->IsA(TId::CartesianPointList2D))
            points = list->List<TVector2>(CartesianPointList2D_CoordList);
        else if (list && list->IsA(TId::CartesianPointList3D))
            for (const TVector3& point : list->List<TVector3>(CartesianPointList3D_CoordList))
                points.push_back({point.X, point.Y});

        const auto segments = curve.References(IndexedPolyCurve_Segments);
        // Without segments, the points are joined in the order of the list.
        if (segments.empty()) {
            outline.insert(outline.end(), points.begin(), points.end());
            return;
        }
        // The number of the point where the previous segment ended. Lines (1, 2) and (2, 3) give
        // points 1 and 2, then only 3, so the shared point is not doubled.
        std::optional<TIfcInteger> last;
        for (const TIfcEntity* segment : segments) {
            if (!segment->IsA(TId::LineIndex) && !segment->IsA(TId::ArcIndex))
                continue;
            const auto& values =
                segment->List<TIfcInteger>(segment->IsA(TId::LineIndex) ? LineIndex_Value : ArcIndex_Value);
            // Numbers count from 1, so with four points 1 to 4 pass, while 0 and 5 do not. The
            // whole segment is checked before the lookups below subtract 1.
            if (std::ranges::any_of(values, [&](TIfcInteger v) { return v < 1 || uint64_t(v) > points.size(); })) {
                WritelnWarning(Category, "IfcIndexedPolyCurve segment refers to points that it does not have, "
                                         "ignoring the outline");
                outline.clear();
                return;
            }
            if (!values.empty() && last && values[0] != *last)
                WritelnWarning("Cross-section segments, from IfcIndexedPolyCurve, are not connected. This is "
                               "either invalid IFC (disconnected IfcIndexedPolyCurve segments) or a bug in our "
                               "code.");
            // The first point of a segment after the first is the last one of the segment before.
            const size_t from = last ? 1 : 0;
            // An arc needs exactly three numbers: its start, a point on the way and its end. With
            // another count, its points are joined by straight lines.
            if (segment->IsA(TId::ArcIndex) && values.size() == 3) {
                const auto flat = [&](TIfcInteger value) {
                    const TVector2& point = points[value - 1];
                    return TVector3(point.X, point.Y, 0);
                };
                const std::vector<TVector3> arc = ArcThroughPoints(flat(values[0]), flat(values[1]), flat(values[2]));
                for (size_t i = from; i < arc.size(); ++i)
                    outline.push_back({arc[i].X, arc[i].Y});
            } else {
                for (size_t i = from; i < values.size(); ++i)
                    outline.push_back(points[values[i] - 1]);
            }
            // An empty segment keeps the earlier end, so the next one still continues from there.
            if (!values.empty())
                last = values.back();
        }
    } else if (curve.IsA(TId::Circle) || curve.IsA(TId::Ellipse)) {
        convex = true;
        const bool circle = curve.IsA(TId::Circle);
        const float a = circle ? curve.Float(Circle_Radius) : curve.Float(Ellipse_SemiAxis1);
        const float given = circle ? 0 : curve.Float(Ellipse_SemiAxis2);
        // A second semi-axis that is absent reads as 0 and takes the first one's length, so 3
        // alone gives a circle of radius 3.
        const float b = given == 0 ? a : given;
        const int slices = CircleSlices(std::max(a, b));
        // Closing and placing start here, so points that were in the outline before stay as they
        // are.
        const size_t first = outline.size();
        for (int i = 0; i <= slices; ++i) {
            const double angle = 2 * std::numbers::pi * i / slices;
            outline.push_back({static_cast<float>(a * std::cos(angle)), static_cast<float>(b * std::sin(angle))});
        }
        // The last point closes the outline exactly.
        outline.back() = outline[first];
        // Placed after closing, so that the first and last points go through the same transform
        // and stay equal.
        if (const TIfcEntity* position = curve.Reference(Conic_Position, TId::Placement))
            TransformOutline(std::span(outline).subspan(first), PlacementTransform(*position));
    } else if (curve.IsA(TId::TrimmedCurve)) {
        // These points already have the placement of the basis curve applied, so none is applied
        // here.
        if (const std::optional<std::vector<TVector3>> points = TrimmedCurvePoints(curve)) {
            convex = false;
            for (const TVector3& point : *points)
                outline.push_back({point.X, point.Y});
        } else if (const TIfcEntity* basis = curve.Reference(TrimmedCurve_BasisCurve, TId::Curve)) {
            // Going through AppendCrossSection puts the basis curve under the Enter guard too, and
            // lets it decide the convex flag.
            AppendCrossSection(*basis, outline, convex);
        }
    } else {
        SayNotDrawn(curve, "the outline of an IfcExtrudedAreaSolid");
    }
}

} // namespace tarn
