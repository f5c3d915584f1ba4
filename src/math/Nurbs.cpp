#include "math/Nurbs.h"

#include "base/Scalar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {

namespace {

std::span<const double> UsableWeights(std::span<const TVector3> points, std::span<const double> weight)
{
    return weight.size() == points.size() ? weight : std::span<const double>();
}

/// The weighted sum of consecutive control points, in homogeneous coordinates.
TVector4Double Blend(std::span<const TVector3> points, std::span<const double> weight, size_t first,
                     std::span<const double> basis)
{
    TVector4Double sum;
    for (size_t i = 0; i < basis.size(); ++i)
        sum += Vector4Double(Vector3Double(points[first + i]), weight.empty() ? 1 : weight[first + i]) * basis[i];
    return sum;
}

/// A weight of 0 counts as 1.
TVector3Double Cartesian(const TVector4Double& point)
{
    return point.W == 0 ? point.XYZ() : point.ToPosition();
}

double SampleFraction(size_t sample, size_t count)
{
    return double(sample) / double(count - 1);
}

/// From this order on, a curve's samples that share a knot span take the span's points once, in the form of a Bezier
/// curve: the basis at each sample would take the order squared, which grows past any bound with orders in the
/// thousands. Below it each sample computes its basis, as exactly as it always has.
constexpr size_t OrderOfSpanSampling = 16;
/// A span of fewer samples computes the basis of each, which costs less than the span's points.
constexpr size_t FewestSamplesOfASpan = 4;

/// The curve over one knot span as a Bezier curve: its points in homogeneous coordinates, found by inserting each end
/// of the span as a knot until it is one as many times as the degree. The knots around the span are in order, and
/// the span has a length.
class TBezierSpan {
public:
    TBezierSpan(std::span<const TVector3> points, std::span<const double> weight, std::span<const double> knot,
                size_t span, size_t order)
        : FDegree(order - 1), FStart(knot[span]), FEnd(knot[span + 1]), FPoints(order)
    {
        const size_t p = FDegree;
        // The knots that the span's points depend on, and its points.
        std::vector<double> local(knot.begin() + ptrdiff_t(span - p), knot.begin() + ptrdiff_t(span + p + 2));
        for (size_t j = 0; j <= p; ++j) {
            const size_t i = span - p + j;
            FPoints[j] = Vector4Double(Vector3Double(points[i]), weight.empty() ? 1 : weight[i]);
        }
        std::vector<TVector4Double> inserted(order);
        const auto insert = [&](double x, bool atStart) {
            // Each point of the span becomes a blend of two, as the knot x splits their support.
            for (size_t j = 1; j <= p; ++j) {
                const double alpha = (x - local[j]) / (local[j + p] - local[j]);
                inserted[atStart ? j - 1 : j] = FPoints[j] * alpha + FPoints[j - 1] * (1 - alpha);
            }
            if (atStart) {
                inserted[p] = FPoints[p];
                std::copy(local.begin() + 1, local.begin() + ptrdiff_t(p + 1), local.begin());
                local[p] = x;
            } else {
                inserted[0] = FPoints[0];
                std::copy_backward(local.begin() + ptrdiff_t(p + 1), local.end() - 1, local.end());
                local[p + 1] = x;
            }
            std::swap(FPoints, inserted);
        };
        for (size_t times = p - size_t(std::count(local.begin() + 1, local.begin() + ptrdiff_t(p + 1), FStart));
             times > 0; --times)
            insert(FStart, true);
        for (size_t times =
                 p - size_t(std::count(local.begin() + ptrdiff_t(p + 1), local.begin() + ptrdiff_t(2 * p + 1), FEnd));
             times > 0; --times)
            insert(FEnd, false);

        // The logarithms of the binomial coefficients, which no double holds for degrees in the thousands.
        FLogBinomials.resize(order);
        for (size_t i = 0; i <= p; ++i)
            FLogBinomials[i] = std::lgamma(double(p) + 1) - std::lgamma(double(i) + 1) - std::lgamma(double(p - i) + 1);
    }

    /// Bernstein's polynomials of the degree at the fraction of the span, each from its logarithm: the small ones
    /// come to nothing rather than overflow what multiplies them.
    TVector4Double Point(double u) const
    {
        const double t = (u - FStart) / (FEnd - FStart);
        if (!(t > 0))
            return FPoints.front();
        if (!(t < 1))
            return FPoints.back();
        const double logT = std::log(t);
        const double logRest = std::log1p(-t);
        TVector4Double sum;
        for (size_t i = 0; i <= FDegree; ++i)
            sum += FPoints[i] * std::exp(FLogBinomials[i] + double(i) * logT + double(FDegree - i) * logRest);
        return sum;
    }

private:
    size_t FDegree;
    double FStart, FEnd;
    std::vector<TVector4Double> FPoints;
    std::vector<double> FLogBinomials;
};

} // namespace

void NurbsKnotIfNeeded(TDoubleList& knot, int dimension, int order, TNurbsKnotKind kind)
{
    const int64_t count = int64_t{dimension} + order;
    if (std::ssize(knot) == count)
        return;

    if (kind == TNurbsKnotKind::nkPiecewiseBezier && (order < 2 || dimension < 1 || (dimension - 1) % (order - 1) != 0))
        throw EInvalidPiecewiseBezierCount(
            "Invalid NURBS curve control points count ({}) for a piecewise Bezier curve with order {}", dimension,
            order);

    knot.resize(count);
    for (int64_t i = 0; i < count; ++i) {
        const int64_t clamped = std::max<int64_t>(std::min<int64_t>(i, dimension) - order + 1, 0);
        switch (kind) {
        case TNurbsKnotKind::nkPeriodicUniform: knot[i] = double(i); break;
        case TNurbsKnotKind::nkEndpointUniform: knot[i] = double(clamped) / (dimension - order + 1); break;
        case TNurbsKnotKind::nkPiecewiseBezier: knot[i] = double(DivRoundUp(clamped, order - 1)); break;
        }
    }
}

uint64_t ActualTessellation(int tessellation, int dimension)
{
    if (tessellation > 0)
        return uint64_t(tessellation) + 1;

    const int64_t perPoint = tessellation == 0 ? 2 : -int64_t{tessellation};
    return uint64_t(perPoint * dimension) + 1;
}

std::optional<uint64_t> NurbsSurfaceSamplingWork(uint64_t uSamples, uint64_t vSamples, const TNurbsAxis& u,
                                                 const TNurbsAxis& v)
{
    const auto uOrder = uint64_t(std::max(u.Order, 0));
    const auto vOrder = uint64_t(std::max(v.Order, 0));
    const std::optional<uint64_t> parts[] = {
        CheckedProduct({uSamples, uOrder, uOrder}),
        CheckedProduct({vSamples, vOrder, vOrder}),
        CheckedProduct({vSamples, vOrder, uint64_t(std::max(u.Dimension, 0))}),
        CheckedProduct({uSamples, vSamples, uOrder}),
    };
    uint64_t sum = 0;
    for (const std::optional<uint64_t>& part : parts) {
        if (!part || *part > std::numeric_limits<uint64_t>::max() - sum)
            return std::nullopt;
        sum += *part;
    }
    return sum;
}

TBox3D NurbsBoundingBox(std::span<const TVector3> points, std::span<const double> weight, const TMatrix4& transform)
{
    if (UsableWeights(points, weight).empty())
        return CalculateBoundingBox(points, transform);

    return CalculateBoundingBox(points.size(), [&](size_t i) {
        return transform.MultPoint(Vector3(Cartesian(Vector4Double(Vector3Double(points[i]), weight[i]))));
    });
}

void TNurbsBasisCalculator::Assign(const TNurbsAxis& axis)
{
    if (FOrder != size_t(axis.Order))
        FUniformKnot.clear();
    FDimension = axis.Dimension;
    FOrder = axis.Order;
    FBasis.resize(FOrder);

    FKnot = axis.Knot;
    if (FKnot.size() != FDimension + FOrder) {
        NurbsKnotIfNeeded(FUniformKnot, axis.Dimension, axis.Order, TNurbsKnotKind::nkEndpointUniform);
        FKnot = FUniformKnot;
    }
}

double TNurbsBasisCalculator::Parameter(double fraction) const
{
    return Lerp(fraction, FKnot[FOrder - 1], FKnot[FDimension]);
}

double TNurbsBasisCalculator::TangentStep(double u) const
{
    const double step = (FKnot.back() - FKnot.front()) * 0.01;
    return u < (FKnot.front() + FKnot.back()) / 2 ? step : -step;
}

size_t TNurbsBasisCalculator::FindKnotSpan(double u) const
{
    // Knots from a file need not be sorted, which the standard searches demand.
    size_t span = FOrder - 1;
    for (size_t end = FDimension; end - span > 1;) {
        const size_t middle = (span + end) / 2;
        (FKnot[middle] <= u ? span : end) = middle;
    }

    const auto empty = [&](size_t i) { return FKnot[i] == FKnot[i + 1]; };
    while (span >= FOrder && empty(span))
        --span;
    while (span + 1 < FDimension && empty(span))
        ++span;
    return span;
}

TNurbsBasis TNurbsBasisCalculator::GetBasis(double u)
{
    const size_t span = FindKnotSpan(u);

    // The recurrence of Cox and de Boor, raising the degree in place.
    FBasis[0] = 1;
    for (size_t degree = 1; degree < FOrder; ++degree) {
        double carried = 0;
        for (size_t i = 0; i < degree; ++i) {
            const double low = FKnot[span + 1 + i - degree];
            const double high = FKnot[span + 1 + i];
            const double rising = high == low ? 0 : FBasis[i] * (u - low) / (high - low);
            FBasis[i] += carried - rising;
            carried = rising;
        }
        FBasis[degree] = carried;
    }
    return {span + 1 - FOrder, FBasis};
}

void TNurbsCurveCalculator::Assign(std::span<const TVector3> points, std::span<const double> weight, int order,
                                   std::span<const double> knot)
{
    FPoints = points;
    FWeight = UsableWeights(points, weight);
    FBasis.Assign({int(points.size()), order, knot});
}

TVector3Double TNurbsCurveCalculator::ExactPoint(double u)
{
    const TNurbsBasis basis = FBasis.GetBasis(u);
    return Cartesian(Blend(FPoints, FWeight, basis.FirstPoint, basis.Values));
}

TVector3 TNurbsCurveCalculator::GetTangent(double u)
{
    const double step = FBasis.TangentStep(u);
    return Vector3(((ExactPoint(u + step) - ExactPoint(u)) * step).Normalize());
}

bool TNurbsCurveCalculator::SamplesBySpans() const
{
    return FBasis.Order() >= OrderOfSpanSampling && std::ranges::is_sorted(FBasis.Knot());
}

std::optional<uint64_t> TNurbsCurveCalculator::SamplingWork(size_t count) const
{
    const uint64_t order = FBasis.Order();
    if (!SamplesBySpans())
        return CheckedProduct({count, order, order});
    // Each sample blends the points of its span; each span is made once, by up to twice the order insertions.
    const uint64_t spans = std::min<uint64_t>(count, FBasis.Dimension() - order + 1);
    const std::optional<uint64_t> blends = CheckedProduct({count, order, 2});
    const std::optional<uint64_t> made = CheckedProduct({spans, order, order, 2});
    if (!blends || !made || *made > std::numeric_limits<uint64_t>::max() - *blends)
        return std::nullopt;
    return *blends + *made;
}

TVector3List TNurbsCurveCalculator::Sample(size_t count)
{
    TVector3List points(count);
    const auto parameter = [&](size_t i) { return Parameter(SampleFraction(i, count)); };
    if (!SamplesBySpans()) {
        for (size_t i = 0; i < count; ++i)
            points[i] = GetPoint(parameter(i));
        return points;
    }
    for (size_t first = 0; first < count;) {
        const size_t span = FBasis.FindKnotSpan(parameter(first));
        size_t end = first + 1;
        while (end < count && FBasis.FindKnotSpan(parameter(end)) == span)
            ++end;
        if (end - first < FewestSamplesOfASpan || FBasis.Knot()[span] == FBasis.Knot()[span + 1]) {
            for (size_t i = first; i < end; ++i)
                points[i] = GetPoint(parameter(i));
        } else {
            const TBezierSpan bezier(FPoints, FWeight, FBasis.Knot(), span, FBasis.Order());
            for (size_t i = first; i < end; ++i)
                points[i] = Vector3(Cartesian(bezier.Point(parameter(i))));
        }
        first = end;
    }
    return points;
}

void TNurbsSurfaceCalculator::Assign(std::span<const TVector3> points, std::span<const double> weight,
                                     const TNurbsAxis& u, const TNurbsAxis& v)
{
    FPoints = points;
    FWeight = UsableWeights(points, weight);
    FUBasis.Assign(u);
    FVBasis.Assign(v);
}

TVector3Double TNurbsSurfaceCalculator::Combine(const TNurbsBasis& u, const TNurbsBasis& v) const
{
    TVector4Double sum;
    for (size_t row = 0; row < v.Values.size(); ++row) {
        const size_t first = (v.FirstPoint + row) * FUBasis.Dimension() + u.FirstPoint;
        sum += Blend(FPoints, FWeight, first, u.Values) * v.Values[row];
    }
    return Cartesian(sum);
}

TVector3 TNurbsSurfaceCalculator::GetNormal(double u, double v)
{
    const TVector3Double point = ExactPoint(u, v);
    const double uStep = FUBasis.TangentStep(u);
    const double vStep = FVBasis.TangentStep(v);
    const TVector3Double uTangent = (ExactPoint(u + uStep, v) - point) * uStep;
    const TVector3Double vTangent = (ExactPoint(u, v + vStep) - point) * vStep;
    return Vector3(CrossProduct(uTangent, vTangent).Normalize());
}

TVector3List TNurbsSurfaceCalculator::Sample(size_t uCount, size_t vCount)
{
    std::vector<size_t> columnFirstPoints;
    TDoubleList columnValues;
    for (size_t column = 0; column < uCount; ++column) {
        const TNurbsBasis basis = FUBasis.GetBasis(FUBasis.Parameter(SampleFraction(column, uCount)));
        columnFirstPoints.push_back(basis.FirstPoint);
        AddRange(columnValues, basis.Values);
    }
    const size_t order = columnValues.size() / uCount;

    // Each row of samples first blends the rows of control points into one, and each sample then blends only that:
    // a sample costs the order in u, not the product of the orders.
    const size_t rowLength = FUBasis.Dimension();
    std::vector<TVector4Double> blendedRow(rowLength);
    TVector3List points;
    points.reserve(uCount * vCount);
    for (size_t row = 0; row < vCount; ++row) {
        const TNurbsBasis v = FVBasis.GetBasis(FVBasis.Parameter(SampleFraction(row, vCount)));
        std::ranges::fill(blendedRow, TVector4Double());
        for (size_t vRow = 0; vRow < v.Values.size(); ++vRow) {
            const size_t first = (v.FirstPoint + vRow) * rowLength;
            for (size_t i = 0; i < rowLength; ++i)
                blendedRow[i] +=
                    Vector4Double(Vector3Double(FPoints[first + i]), FWeight.empty() ? 1 : FWeight[first + i]) *
                    v.Values[vRow];
        }
        for (size_t column = 0; column < uCount; ++column) {
            const auto u = std::span(columnValues).subspan(column * order, order);
            TVector4Double sum;
            for (size_t i = 0; i < order; ++i)
                sum += blendedRow[columnFirstPoints[column] + i] * u[i];
            points.push_back(Vector3(Cartesian(sum)));
        }
    }
    return points;
}

} // namespace tarn
