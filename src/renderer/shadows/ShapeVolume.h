#pragma once

#include "math/Matrix.h"

#include <vector>

namespace tarn {

class TShapeShadowVolumes;

/// The shadow volume of one shape, as triangles in homogeneous world coordinates that reach to infinity.
class TShapeVolume {
public:
    struct TSetting {
        /// A position with W = 1, or the direction of the rays with W = 0.
        TVector4 LightPosition;
        /// From the shape to the world.
        TMatrix4 Transformation;
        /// The faces towards the light, and their images at infinity. A directional light needs no dark cap.
        bool LightCap = false;
        bool DarkCap = false;

        bool operator==(const TSetting&) const = default;
    };

    /// Does nothing while the setting and the shape's triangles stay the same.
    void Update(TShapeShadowVolumes& shape, const TSetting& setting);

    /// Three vertices to a triangle.
    const std::vector<TVector4>& Caps() const { return FCaps; }
    const std::vector<TVector4>& Sides() const { return FSides; }

private:
    void FindLitFacesAndCaps(TShapeShadowVolumes& shape);
    void FindSides(TShapeShadowVolumes& shape);
    /// Extrudes the edge between two points of the shape.
    void AddSide(const TVector3& from, const TVector3& to);

    bool IsPositional() const { return FSetting.LightPosition.W != 0; }
    TVector4 Extruded(const TVector3& point) const { return Vector4(point - FSetting.LightPosition.XYZ(), 0); }

    TSetting FSetting;
    uint64_t FTrianglesSerial = 0;

    /// For each triangle of the shape.
    std::vector<bool> FLightFacing;
    std::vector<TVector4> FCaps;
    std::vector<TVector4> FSides;
};

} // namespace tarn
