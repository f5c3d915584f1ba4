#pragma once

#include "x3d/nodes/lighting/DirectedLight.h"
#include "x3d/nodes/lighting/SpotLightNodeFields.h"

#include <algorithm>

namespace tarn {

class TSpotLightNode : public TDirectedLight<TSpotLightNodeFields> {
public:
    /// In radians. Unless "projectionAngle" is given, it covers the whole cone, as far as one projection can: the
    /// cone of a light that shines on a half space, as X3D's default one does, is cut at this angle.
    static constexpr float MaxConeProjectionAngle = 2.7925268f; // 160 degrees
    float EffectiveProjectionAngle() const
    {
        return ProjectionAngle() > 0 ? ProjectionAngle() : std::min(2 * CutOffAngle(), MaxConeProjectionAngle);
    }
    TMatrix4 ProjectionMatrix() const override { return ConeProjectionMatrix(EffectiveProjectionAngle()); }

    /// At most 90.
    float SpotCutoffDeg() const;
    float SpotCosCutoff() const;
    /// Stands in for "beamWidth" in lighting models that know only an exponent; from 0 to 128.
    float SpotExponentApproximate() const;
};

} // namespace tarn
