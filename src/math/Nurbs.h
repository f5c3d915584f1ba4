#pragma once

#include "math/Box.h"
#include "math/VectorLists.h"

#include <optional>

// Curves and surfaces of rational B-splines. The order is the degree plus one.
//
// Weights count only when there is one for each control point. A point is then taken to be multiplied by its weight
// already, so that it lies at point / weight.

namespace tarn {

struct EInvalidPiecewiseBezierCount : EError {
    using EError::EError;
};

enum class TNurbsKnotKind { nkPeriodicUniform, nkEndpointUniform, nkPiecewiseBezier };

/// Replaces the knots unless there are `dimension + order` of them. Endpoint-uniform knots run from 0 to 1, and need
/// a dimension of at least the order. Raises `EInvalidPiecewiseBezierCount`.
void NurbsKnotIfNeeded(TDoubleList& knot, int dimension, int order, TNurbsKnotKind kind);

/// The number of samples that the value of a field "tessellation" stands for.
uint64_t ActualTessellation(int tessellation, int dimension);

/// Around the control points, and so around everything that they describe.
TBox3D NurbsBoundingBox(std::span<const TVector3> points, std::span<const double> weight,
                        const TMatrix4& transform = TMatrix4::Identity());

/// One parameter of a curve or surface. The order is at least 2, and the dimension at least the order. Knots of the
/// wrong number are replaced by endpoint-uniform ones.
struct TNurbsAxis {
    int Dimension = 0;
    int Order = 0;
    std::span<const double> Knot = {};
};

/// The multiply-adds that sampling a surface of these samples in u and v takes, which a few bytes of a file can make
/// any number: the bases of the columns and rows, each of the order squared, each row of control points blended for
/// each row of samples, and each sample blended from that. Empty where it passes 64 bits.
std::optional<uint64_t> NurbsSurfaceSamplingWork(uint64_t uSamples, uint64_t vSamples, const TNurbsAxis& u,
                                                 const TNurbsAxis& v);

/// The influence of consecutive control points at one parameter.
struct TNurbsBasis {
    size_t FirstPoint = 0;
    std::span<const double> Values;
};

/// Like the calculators below, it refers to the lists that it was given, and keeps its memory when given others.
class TNurbsBasisCalculator {
public:
    void Assign(const TNurbsAxis& axis);

    /// The parameter at this fraction of the range in which the basis is complete. With the usual clamped knots the
    /// range runs from the first knot to the last.
    double Parameter(double fraction) const;
    /// From `u` to the parameter with which it makes a difference for a tangent: a little way towards the middle.
    double TangentStep(double u) const;

    /// A span within that range, and of some length if there is one; the nearest for a parameter outside.
    size_t FindKnotSpan(double u) const;
    /// Valid until the next call.
    TNurbsBasis GetBasis(double u);

    size_t Dimension() const { return FDimension; }
    size_t Order() const { return FOrder; }
    std::span<const double> Knot() const { return FKnot; }

private:
    size_t FDimension = 0;
    size_t FOrder = 0;
    std::span<const double> FKnot;
    TDoubleList FUniformKnot;
    TDoubleList FBasis;
};

class TNurbsCurveCalculator {
public:
    void Assign(std::span<const TVector3> points, std::span<const double> weight, int order,
                std::span<const double> knot);

    double Parameter(double fraction) const { return FBasis.Parameter(fraction); }
    TVector3 GetPoint(double u) { return Vector3(ExactPoint(u)); }
    /// Of length 1.
    TVector3 GetTangent(double u);

    /// At least two points, evenly spaced in the parameter from end to end.
    TVector3List Sample(size_t count);
    /// The multiply-adds that Sample takes, counted before the work as `NurbsSurfaceSamplingWork` counts them.
    std::optional<uint64_t> SamplingWork(size_t count) const;

private:
    TVector3Double ExactPoint(double u);
    /// Whether samples take the points of the knot spans, each span once, rather than each its basis.
    bool SamplesBySpans() const;

    std::span<const TVector3> FPoints;
    std::span<const double> FWeight;
    TNurbsBasisCalculator FBasis;
};

class TNurbsSurfaceCalculator {
public:
    /// There is a point for each pair of u and v, with u changing fastest.
    void Assign(std::span<const TVector3> points, std::span<const double> weight, const TNurbsAxis& u,
                const TNurbsAxis& v);

    TVector3 GetPoint(double u, double v) { return Vector3(ExactPoint(u, v)); }
    /// Of length 1.
    TVector3 GetNormal(double u, double v);

    /// A grid of at least two by two points over the whole surface, with u changing fastest.
    TVector3List Sample(size_t uCount, size_t vCount);

private:
    TVector3Double ExactPoint(double u, double v) { return Combine(FUBasis.GetBasis(u), FVBasis.GetBasis(v)); }
    TVector3Double Combine(const TNurbsBasis& u, const TNurbsBasis& v) const;

    std::span<const TVector3> FPoints;
    std::span<const double> FWeight;
    TNurbsBasisCalculator FUBasis;
    TNurbsBasisCalculator FVBasis;
};

} // namespace tarn
