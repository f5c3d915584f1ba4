#pragma once

#include "math/Triangle.h"

#include <cstdint>

namespace tarn {

/// Belongs to the scene; the layers below it only carry the pointer.
class TShape;

/// A triangle with what its collision tests need. This is all that a spatial index has to store for each triangle.
struct TTriangleGeometry {
    TTriangle3 Triangle;
    float Area = 0;
    /// Normalized.
    TVector4 Plane;

    TTriangleGeometry() = default;
    explicit TTriangleGeometry(const TTriangle3& triangle)
        : Triangle(triangle), Area(triangle.Area()), Plane(triangle.NormalizedPlane())
    {}

    constexpr TVector3 Normal() const { return Plane.XYZ(); }
};

/// The range of coordinate indexes of the face that a triangle was cut from; -1 when that is unknown.
struct TFaceIndex {
    int32_t IndexBegin = -1;
    int32_t IndexEnd = -1;

    friend constexpr bool operator==(const TFaceIndex&, const TFaceIndex&) = default;
};

/// Everything about one triangle of a shape: the answer to a collision query. It is large, so it is put together
/// when a triangle is hit and handed out by value, rather than stored for every triangle.
struct TTriangle {
    /// In the coordinates in which collisions are tested.
    TTriangleGeometry Local;
    /// Equal to Local until the scene applies the shape's transformation.
    TTriangleGeometry SceneSpace;
    /// Not owned.
    TShape* InternalShape = nullptr;
    /// Tells the triangles of one shape apart.
    uint32_t Index = 0;

    TTriangle3 Normal;
    TTriangle4 TexCoord;
    TFaceIndex Face;

    TTriangle() = default;
    TTriangle(TShape* shape, uint32_t index, const TTriangleGeometry& local, const TTriangle3& normal,
              const TTriangle4& texCoord, const TFaceIndex& face)
        : Local(local), SceneSpace(local), InternalShape(shape), Index(index), Normal(normal), TexCoord(texCoord),
          Face(face)
    {}

    /// The texture coordinate at a point of the triangle, given in scene space.
    TVector4 ITexCoord(const TVector3& point) const
    {
        return TexCoord.Interpolate(SceneSpace.Triangle.Barycentric(point));
    }
    TVector2 ITexCoord2D(const TVector3& point) const { return ITexCoord(point).XY(); }

    /// The normal at such a point, not normalized, in the coordinates of the corners' normals.
    TVector3 INormalCore(const TVector3& point) const
    {
        return Normal.Interpolate(SceneSpace.Triangle.Barycentric(point));
    }
    TVector3 INormal(const TVector3& point) const { return INormalCore(point).Normalize(); }

    /// The same triangle of the same shape.
    friend bool operator==(const TTriangle& a, const TTriangle& b)
    {
        return a.InternalShape == b.InternalShape && a.Index == b.Index;
    }
};

} // namespace tarn
