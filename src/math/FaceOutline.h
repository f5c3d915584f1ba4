#pragma once

#include "math/Triangle.h"
#include "math/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

// What triangulation and polygon normals have in common.

namespace tarn {

constexpr bool IsVertexIndex(int32_t index, std::span<const TVector3> vertices)
{
    return index >= 0 && size_t(index) < vertices.size();
}

/// The vertices of an indexed face, with the origin for a wrong index. Valid until the thread's next call.
std::span<const TVector3> GatherFace(std::span<const int32_t> indices, std::span<const TVector3> vertices);

/// The first of the points that are farthest from their average. The polygon through the points is convex there.
template <class T>
int FarthestFromCentroid(std::span<const TVector<T, 3>> points)
{
    TVector<T, 3> centroid;
    for (const auto& point : points)
        centroid += point;
    centroid /= T(points.size());

    int farthest = 0;
    T farthestDistance = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const T distance = PointsDistanceSqr(points[i], centroid);
        if (distance > farthestDistance) {
            farthest = int(i);
            farthestDistance = distance;
        }
    }
    return farthest;
}

/// The corners of a face, each known by its position in the face, with the nearest that make a corner with it.
///
/// It holds a copy of the face, moved to the origin and enlarged if it is smaller than a unit, so that one fixed
/// tolerance suits small faces and far-away ones alike.
class TFaceOutline {
public:
    static constexpr double Tolerance = 1e-4;

    enum class TEarShape { Proper, AllEqual, AllCollinear };

    struct TEar {
        TEarShape Shape = TEarShape::Proper;
        int Previous = 0;
        int Next = 0;
        TVector3Double Direction;
    };

    /// The face is not empty. Memory is kept from one face to the next.
    void Assign(std::span<const TVector3> face);

    std::span<const TVector3Double> Points() const { return FPoints; }
    const TVector3Double& operator[](int corner) const { return FPoints[corner]; }

    int Previous(int corner) const { return FLinks[corner].Previous; }
    int Next(int corner) const { return FLinks[corner].Next; }

    TVector3Double Direction(int a, int b, int c) const
    {
        return TriangleDirection(FPoints[a], FPoints[b], FPoints[c]);
    }

    /// The nearest corners on both sides with which this one makes a triangle whose direction is not zero within
    /// `flatness`.
    TEar EarAround(int corner, double flatness = Tolerance) const;

private:
    struct TLinks {
        int Previous;
        int Next;
    };

    void AssignScaled(std::span<const TVector3> face, double scale);

    std::vector<TVector3Double> FPoints;
    std::vector<TLinks> FLinks;
};

} // namespace tarn
