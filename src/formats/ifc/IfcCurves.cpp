#include "formats/ifc/IfcCurves.h"

#include "base/text/Strings.h"
#include "formats/ifc/IfcConversion.h"
#include "formats/ifc/IfcPlacement.h"
#include "math/Directions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarn {

using enum TIfcAttributeId;
using TId = TIfcClassId;

namespace {

constexpr double FullTurn = 2 * std::numbers::pi;

using TVector3D = TVector<double, 3>;

/// Segments for an arc of this sweep in radians on a circle of this radius: its share of the full circle's slices.
int ArcSegments(double radius, double sweep)
{
    const double share = std::abs(sweep) / FullTurn;
    return std::max(1, static_cast<int>(std::ceil(CircleSlices(static_cast<float>(radius)) * share - 1e-6)));
}

/// A conic of the file: semi-axes along its placement's X and Y, and the placement.
struct TConic {
    double A = 0;
    double B = 0;
    TIfcTransform Placement;

    TVector3 At(double angle) const
    {
        const TVector3 local(static_cast<float>(A * std::cos(angle)), static_cast<float>(B * std::sin(angle)), 0);
        return RotatePointAroundAxis(Placement.Rotation, local) + Placement.Translation;
    }

    /// The angle of the conic's point nearest to this one, seen from its centre.
    double AngleOf(const TVector3& point) const
    {
        const TVector4& rotation = Placement.Rotation;
        const TVector3 local =
            RotatePointAroundAxis({rotation.X, rotation.Y, rotation.Z, -rotation.W}, point - Placement.Translation);
        return std::atan2(local.Y / B, local.X / A);
    }
};

/// A trim's two forms, either or both absent.
struct TTrim {
    std::optional<double> Parameter;
    std::optional<TVector3> Point;
};

TTrim ReadTrim(std::span<TIfcEntity* const> items)
{
    TTrim trim;
    for (const TIfcEntity* item : items)
        if (item->IsA(TId::ParameterValue))
            trim.Parameter = item->Float(ParameterValue_Value);
        else if (item->IsA(TId::CartesianPoint))
            trim.Point = item->Vector(CartesianPoint_Coordinates);
    return trim;
}

/// Whether the curve's parameter is the trim to take, where the trim has it: where it is preferred, or the only form.
bool TakesParameter(const TTrim& trim, std::string_view preference)
{
    if (!trim.Parameter)
        return false;
    return !trim.Point || !SameText(preference, "Cartesian");
}

std::optional<std::vector<TVector3>> ConicPoints(const TConic& conic, const TTrim& first, const TTrim& second,
                                                 bool sense, std::string_view preference, double radiansPerUnit)
{
    if (conic.A <= 0 || conic.B <= 0)
        return std::nullopt;
    const auto angle = [&](const TTrim& trim) -> std::optional<double> {
        if (TakesParameter(trim, preference))
            return *trim.Parameter * radiansPerUnit;
        if (trim.Point)
            return conic.AngleOf(*trim.Point);
        return std::nullopt;
    };
    const std::optional<double> start = angle(first);
    const std::optional<double> end = angle(second);
    if (!start || !end)
        return std::nullopt;

    // With the sense, the curve runs from the first trim to the second the way its parameter grows; against it, the
    // other way. Trims at one place give the whole conic, and so do trims a turn apart that the single precision of
    // the file's numbers, or a rounded factor of its angle unit, moves off the turn by a hair (0 to 2 pi in radians
    // comes to a little more than the turn), which would be read as a dot.
    const double difference = *end - *start;
    double sweep = std::fmod(difference, FullTurn);
    constexpr double Hair = 1e-5;
    if (std::abs(difference) > std::numbers::pi && (std::abs(sweep) < Hair || FullTurn - std::abs(sweep) < Hair))
        sweep = 0;
    if (sense && sweep <= 0)
        sweep += FullTurn;
    else if (!sense && sweep >= 0)
        sweep -= FullTurn;

    const int segments = ArcSegments(std::max(conic.A, conic.B), sweep);
    std::vector<TVector3> points;
    points.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i)
        points.push_back(conic.At(*start + sweep * i / segments));
    return points;
}

std::optional<std::vector<TVector3>> LinePoints(const TIfcEntity& line, const TTrim& first, const TTrim& second,
                                                std::string_view preference)
{
    const TIfcEntity* origin = line.Reference(Line_Pnt, TId::CartesianPoint);
    const TIfcEntity* direction = line.Reference(Line_Dir, TId::Vector);
    const auto at = [&](const TTrim& trim) -> std::optional<TVector3> {
        if (TakesParameter(trim, preference)) {
            if (!origin || !direction)
                return std::nullopt;
            const TVector3 along =
                NormalizedDirection(direction->Reference(Vector_Orientation, TId::Direction), TVector3(1, 0, 0));
            return origin->Vector(CartesianPoint_Coordinates) +
                   along * static_cast<float>(*trim.Parameter * direction->Float(Vector_Magnitude));
        }
        return trim.Point;
    };
    const std::optional<TVector3> start = at(first);
    const std::optional<TVector3> end = at(second);
    if (!start || !end)
        return std::nullopt;
    return std::vector<TVector3>{*start, *end};
}

/// The number held by a boxed measure, such as the IfcPlaneAngleMeasure of a conversion factor.
std::optional<double> MeasureValue(const TIfcEntity* value)
{
    if (!value)
        return std::nullopt;
    if (value->IsA(TId::PlaneAngleMeasure))
        return value->Float(PlaneAngleMeasure_Value);
    if (value->IsA(TId::Real_Boxed))
        return value->Float(Real_Boxed_Value);
    if (value->IsA(TId::ParameterValue))
        return value->Float(ParameterValue_Value);
    return std::nullopt;
}

} // namespace

std::vector<TVector3> ArcThroughPoints(const TVector3& start, const TVector3& middle, const TVector3& end)
{
    const TVector3D a = start.As<double>();
    const TVector3D u = middle.As<double>() - a;
    const TVector3D v = end.As<double>() - a;
    const TVector3D normal = CrossProduct(u, v);
    const double area = normal.LengthSqr();
    // Collinear within what single precision can tell apart: no circle to speak of.
    if (area <= 1e-12 * u.LengthSqr() * v.LengthSqr() || area == 0)
        return {start, middle, end};

    const TVector3D center =
        a + (CrossProduct(normal, u) * v.LengthSqr() + CrossProduct(v, normal) * u.LengthSqr()) / (2 * area);
    const TVector3D toStart = a - center;
    const double radius = toStart.Length();
    const TVector3D x = toStart / radius;
    const TVector3D y = CrossProduct(normal / std::sqrt(area), x);
    // From the start about the normal of (middle - start) x (end - start), the middle comes before the end.
    const TVector3D toEnd = end.As<double>() - center;
    double sweep = std::atan2(DotProduct(toEnd, y), DotProduct(toEnd, x));
    if (sweep <= 0)
        sweep += FullTurn;

    const int segments = std::max(2, ArcSegments(radius, sweep));
    std::vector<TVector3> points;
    points.reserve(segments + 1);
    points.push_back(start);
    for (int i = 1; i < segments; ++i) {
        const double angle = sweep * i / segments;
        points.push_back((center + (x * std::cos(angle) + y * std::sin(angle)) * radius).As<float>());
    }
    points.push_back(end);
    return points;
}

std::optional<std::vector<TVector3>> TrimmedCurvePoints(const TIfcEntity& curve, double radiansPerAngleUnit)
{
    const TIfcEntity* basis = curve.Reference(TrimmedCurve_BasisCurve, TId::Curve);
    if (!basis)
        return std::nullopt;
    const TTrim first = ReadTrim(curve.References(TrimmedCurve_Trim1));
    const TTrim second = ReadTrim(curve.References(TrimmedCurve_Trim2));
    const std::string_view preference = curve.EnumerationName(TrimmedCurve_MasterRepresentation);
    const bool sense = curve.Boolean(TrimmedCurve_SenseAgreement);

    if (basis->IsA(TId::Circle) || basis->IsA(TId::Ellipse)) {
        TConic conic;
        if (basis->IsA(TId::Circle)) {
            conic.A = conic.B = basis->Float(Circle_Radius);
        } else {
            conic.A = basis->Float(Ellipse_SemiAxis1);
            conic.B = basis->Float(Ellipse_SemiAxis2);
        }
        if (const TIfcEntity* position = basis->Reference(Conic_Position, TId::Placement))
            conic.Placement = PlacementTransform(*position);
        return ConicPoints(conic, first, second, sense, preference, radiansPerAngleUnit);
    }
    if (basis->IsA(TId::Line))
        return LinePoints(*basis, first, second, preference);
    return std::nullopt;
}

double PlaneAngleUnit(const TIfcEntity* project)
{
    const TIfcEntity* units = project ? project->Reference(Context_UnitsInContext, TId::UnitAssignment) : nullptr;
    if (!units)
        return 1;
    for (const TIfcEntity* unit : units->References(UnitAssignment_Units)) {
        if (!unit->IsA(TId::NamedUnit) || !SameText(unit->EnumerationName(NamedUnit_UnitType), "PlaneAngleUnit"))
            continue;
        if (unit->IsA(TId::ConversionBasedUnit)) {
            const TIfcEntity* factor = unit->Reference(ConversionBasedUnit_ConversionFactor, TId::MeasureWithUnit);
            if (const auto value = MeasureValue(factor ? factor->Reference(MeasureWithUnit_ValueComponent) : nullptr);
                value && *value > 0)
                return *value;
            // A unit by name only: the degree is the one that files use.
            if (SameText(unit->Text(ConversionBasedUnit_Name), "degree"))
                return std::numbers::pi / 180;
        }
        return 1;
    }
    return 1;
}

} // namespace tarn
