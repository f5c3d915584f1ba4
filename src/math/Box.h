#pragma once

#include "base/Errors.h"
#include "math/Matrix.h"
#include "math/Plane.h"
#include "math/Ray.h"
#include "math/Rectangle.h"
#include "math/Triangle.h"
#include "math/Vector.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace tarn {

struct EBox3DEmpty : EError {
    using EError::EError;
};

/// Bit 2 of the index selects the maximum X, bit 1 the maximum Y and bit 0 the maximum Z.
using TBoxCorners = std::array<TVector3, 8>;

enum class TPlaneCollision {
    pcIntersecting,
    /// The whole box is on the side that the plane's direction points to.
    pcOutside,
    pcInside,
    /// The box is empty.
    pcNone
};

struct TBoundingSphere {
    TVector3 Center;
    float RadiusSqr = 0;
};

struct TCenterSize {
    TVector3 Center;
    TVector3 Size;
};

struct TDistanceRange {
    float MinDistance = 0;
    float MaxDistance = 0;
};

/// An axis-aligned box that includes its faces; it may be flat or a single point. Empty unless given.
struct TBox3D {
    /// The minimum and the maximum corner. The box is empty when the minimum X exceeds the maximum X.
    std::array<TVector3, 2> Data{TVector3(0, 0, 0), TVector3(-1, -1, -1)};

    constexpr TBox3D() = default;
    constexpr TBox3D(const TVector3& min, const TVector3& max) : Data{min, max} {}

    static constexpr TBox3D Empty() { return {}; }

    /// Empty when a size is negative.
    static constexpr TBox3D FromCenterSize(const TVector3& center, const TVector3& size)
    {
        return size.Min() < 0 ? Empty() : TBox3D(center - size / 2, center + size / 2);
    }

    /// Without the points that are not finite.
    static TBox3D FromPoints(std::span<const TVector3> points);

    constexpr bool IsEmpty() const { return Data[0].X > Data[1].X; }

    /// Empty, or a single point.
    constexpr bool IsEmptyOrZero() const { return IsEmpty() || Data[0] == Data[1]; }

    // Measures that an empty box does not have. They raise EBox3DEmpty.

    void CheckNonEmpty() const { RequireNonEmpty("Empty box 3d: no middle point, no sizes etc."); }

    TVector3 Min() const
    {
        RequireNonEmpty("Empty box 3D (Box.IsEmpty), cannot get minimum point");
        return Data[0];
    }

    TVector3 Max() const
    {
        RequireNonEmpty("Empty box 3D (Box.IsEmpty), cannot get maximum point");
        return Data[1];
    }

    TVector3 Center() const
    {
        CheckNonEmpty();
        return Data[0] / 2 + Data[1] / 2;
    }

    TVector3 Size() const
    {
        CheckNonEmpty();
        return Data[1] - Data[0];
    }

    float SizeX() const { return Size().X; }
    float SizeY() const { return Size().Y; }
    float SizeZ() const { return Size().Z; }
    float AverageSize() const { return Size().Average(); }
    float MaxSize() const { return Size().Max(); }
    float MinSize() const { return Size().Min(); }

    /// The corner farthest along the direction.
    TVector3 MaximumCorner(const TVector3& direction) const
    {
        CheckNonEmpty();
        return TVector3::Generate([&](int i) { return Data[direction[i] >= 0][i]; });
    }

    /// The corner farthest against the direction.
    TVector3 MinimumCorner(const TVector3& direction) const
    {
        CheckNonEmpty();
        return TVector3::Generate([&](int i) { return Data[direction[i] < 0][i]; });
    }

    /// The planes with that direction through those corners.
    TVector4 MaximumPlane(const TVector3& direction) const;
    TVector4 MinimumPlane(const TVector3& direction) const;

    /// To the nearest point of the box; 0 from inside.
    float PointDistance(const TVector3& point) const;
    float PointDistanceSqr(const TVector3& point) const;

    /// To the nearest and the farthest point of the box.
    TDistanceRange PointDistances(const TVector3& point) const;

    /// Where the box begins and ends when measured from the point along the direction; negative behind the point.
    TDistanceRange DirectionDistances(const TVector3& point, const TVector3& direction) const;

    // Measures with an answer for the empty box. Without `allowZero`, that answer also stands in for a result of 0.
    // `ignoreIndex` is the axis to leave out; EInternalError is raised unless it is 0, 1 or 2.

    float AverageSize(bool allowZero, float emptyBoxSize) const;
    float AverageSize2D(bool allowZero, float emptyBoxSize, int ignoreIndex) const;
    float MaxSize(bool allowZero, float emptyBoxSize) const;

    /// Of the six faces.
    float Area(bool allowZero, float emptyBoxArea) const;

    /// 0 when empty.
    float Diagonal() const;

    /// Of the sphere around the origin of coordinates, not around the centre, that encloses the box; 0 when empty.
    float Radius() const;
    float Radius2D(int ignoreIndex) const;

    /// All zero when empty.
    TBoundingSphere BoundingSphere() const;

    /// The size of an empty box is -1, -1, -1, as X3D fields have it.
    TCenterSize ToCenterSize() const;

    TFloatRectangle RectangleXY() const;
    TFloatRectangle RectangleXZ() const;

    std::string ToString() const;
    std::string ToRawString() const;

    // Changed copies, and changes in place. Only Include makes an empty box a real one.

    /// Moves every face outwards.
    [[nodiscard]] constexpr TBox3D Grow(const TVector3& delta) const
    {
        return IsEmpty() ? Empty() : TBox3D(Data[0] - delta, Data[1] + delta);
    }
    [[nodiscard]] constexpr TBox3D Grow(float delta) const { return Grow({delta, delta, delta}); }
    constexpr void ExpandMe(const TVector3& delta) { *this = Grow(delta); }
    constexpr void ExpandMe(float delta) { *this = Grow(delta); }

    [[nodiscard]] constexpr TBox3D Translate(const TVector3& shift) const
    {
        return IsEmpty() ? Empty() : TBox3D(Data[0] + shift, Data[1] + shift);
    }
    [[nodiscard]] constexpr TBox3D AntiTranslate(const TVector3& shift) const { return Translate(-shift); }

    /// The box around the transformed box. Raises ETransformedResultInvalid when a projection sends a corner to
    /// infinity.
    [[nodiscard]] TBox3D Transform(const TMatrix4& matrix) const;

    /// A box or a point with a coordinate that is not a finite number, which a model may hold, is left out: it would
    /// make the whole box useless.
    constexpr void Include(const TBox3D& other)
    {
        if (other.IsEmpty() || !IsFinite(other.Data[0]) || !IsFinite(other.Data[1]))
            return;

        if (IsEmpty())
            *this = other;
        else
            Widen(other.Data[0], other.Data[1]);
    }
    constexpr void Include(const TVector3& point) { Include(TBox3D(point, point)); }
    void Include(std::span<const TVector3> points) { Include(FromPoints(points)); }

    /// The union.
    friend constexpr TBox3D operator+(TBox3D a, const TBox3D& b)
    {
        a.Include(b);
        return a;
    }
    friend constexpr TBox3D operator+(const TBox3D& box, const TVector3& shift) { return box.Translate(shift); }
    friend constexpr TBox3D operator+(const TVector3& shift, const TBox3D& box) { return box.Translate(shift); }

    // These three mean nothing for an empty box, and do not check for one.

    /// The point of the box nearest to the given one.
    [[nodiscard]] constexpr TVector3 Clamp(const TVector3& point) const
    {
        return TVector3::Generate(
            [&](int i) { return point[i] < Data[0][i] ? Data[0][i] : std::min(point[i], Data[1][i]); });
    }

    TBoxCorners Corners() const;

    /// The extent of the box along `side` and `up`, measured from `position`.
    TFloatRectangle OrthoProject(const TVector3& position, const TVector3& side, const TVector3& up) const;

    // Tests. Touching counts, and nothing meets an empty box.

    constexpr bool Contains(const TVector3& point) const
    {
        return TVector3::All([&](int i) { return Spans(i, point[i]); });
    }

    constexpr bool Contains2D(const TVector2& point) const { return Spans(0, point.X) && Spans(1, point.Y); }
    bool Contains2D(const TVector3& point, int ignoreIndex) const;

    constexpr bool Collides(const TBox3D& other) const
    {
        return !IsEmpty() && !other.IsEmpty() &&
               TVector3::All([&](int i) { return Data[0][i] <= other.Data[1][i] && other.Data[0][i] <= Data[1][i]; });
    }

    /// Takes the sphere for the cube around it.
    constexpr bool SphereSimpleCollision(const TVector3& center, float radius) const
    {
        return Grow(radius).Contains(center);
    }

    bool SphereCollision(const TVector3& center, float radius) const;
    bool SphereCollision2D(const TVector2& center, float radius) const;

    /// The segment crosses a face, which one that is wholly inside does not.
    bool SegmentCollision(const TVector3& start, const TVector3& end) const;

    /// The box is taken to be 1e-5 larger on every side.
    bool IsTriangleCollision(const TTriangle3& triangle) const;

    TPlaneCollision PlaneCollision(const TVector4& plane) const
    {
        if (IsEmpty())
            return TPlaneCollision::pcNone;
        if (PlaneCollisionOutside(plane))
            return TPlaneCollision::pcOutside;
        return PlaneCollisionInside(plane) ? TPlaneCollision::pcInside : TPlaneCollision::pcIntersecting;
    }

    /// The whole box is strictly on the negative side.
    bool PlaneCollisionInside(const TVector4& plane) const
    {
        return !IsEmpty() && PlaneValue(plane, MaximumCorner(plane.XYZ())) < 0;
    }

    /// The whole box is strictly on the positive side.
    bool PlaneCollisionOutside(const TVector4& plane) const
    {
        return !IsEmpty() && PlaneValue(plane, MinimumCorner(plane.XYZ())) > 0;
    }

    /// The first face that the ray crosses; from inside, the one through which it leaves.
    std::optional<TRayHit> TryRayClosestIntersection(const TRay& ray) const;

    /// The first point of the ray that is in the box; from inside, its origin.
    std::optional<TRayHit> TryRayEntrance(const TRay& ray) const;

    /// Equal within the default tolerance, or both empty.
    bool Equal(const TBox3D& other) const;
    bool Equal(const TBox3D& other, float epsilon) const;

    /// Exactly equal, or both empty.
    friend constexpr bool operator==(const TBox3D& a, const TBox3D& b)
    {
        return a.IsEmpty() ? b.IsEmpty() : a.Data == b.Data;
    }

    /// -1, 0 or 1: orders boxes by their minimum Z, with the empty ones last.
    static int CompareBackToFront2D(const TBox3D& a, const TBox3D& b);

private:
    [[noreturn]] static void RaiseEmpty(const char* message);

    void RequireNonEmpty(const char* message) const
    {
        if (IsEmpty()) [[unlikely]]
            RaiseEmpty(message);
    }

    constexpr bool Spans(int axis, float coordinate) const
    {
        return coordinate >= Data[0][axis] && coordinate <= Data[1][axis];
    }

    /// Infinities and NaN give NaN when subtracted from themselves.
    static constexpr bool IsFinite(const TVector3& point)
    {
        return point.X - point.X == 0 && point.Y - point.Y == 0 && point.Z - point.Z == 0;
    }

    constexpr void Widen(const TVector3& min, const TVector3& max)
    {
        Data[0] = TVector3::Generate([&](int i) { return std::min(Data[0][i], min[i]); });
        Data[1] = TVector3::Generate([&](int i) { return std::max(Data[1][i], max[i]); });
    }
};

/// Takes the corners as they are given.
constexpr TBox3D Box3D(const TVector3& min, const TVector3& max)
{
    return {min, max};
}

/// Empty when a size is negative.
constexpr TBox3D Box3DAroundPoint(const TVector3& center, const TVector3& size)
{
    return TBox3D::FromCenterSize(center, size);
}

constexpr TBox3D Box3DAroundPoint(const TVector3& center, float size)
{
    return TBox3D::FromCenterSize(center, {size, size, size});
}

constexpr TBox3D BoundingBox3DFromSphere(const TVector3& center, float radius)
{
    return TBox3D(center, center).Grow(radius);
}

/// The box around `vertex(0)` .. `vertex(count - 1)`.
constexpr TBox3D CalculateBoundingBox(size_t count, std::invocable<size_t> auto vertex)
{
    TBox3D box;
    for (size_t i = 0; i < count; ++i)
        box.Include(vertex(i));
    return box;
}

inline TBox3D CalculateBoundingBox(std::span<const TVector3> points)
{
    return TBox3D::FromPoints(points);
}

/// The box around the transformed points, which is tighter than their transformed box.
TBox3D CalculateBoundingBox(std::span<const TVector3> points, const TMatrix4& transform);

constexpr TBox3D TriangleBoundingBox(const TTriangle3& triangle)
{
    return CalculateBoundingBox(3, [&](size_t corner) { return triangle.Data[corner]; });
}

/// Whether a box centred at the origin touches the plane, with a tolerance of 1e-5 on the plane's value.
bool IsCenteredBox3DPlaneCollisionDouble(const TVector3Double& halfSizes, const TVector4Double& plane);

} // namespace tarn
