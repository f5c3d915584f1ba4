#pragma once

#include "x3d/nodes/lighting/DirectedLight.h"
#include "x3d/nodes/lighting/SpotLightNodeFields.h"

namespace tarn {

class TSpotLightNode : public TDirectedLight<TSpotLightNodeFields> {
public:
    /// In radians. Unless "projectionAngle" is given, it covers the whole cone.
    float EffectiveProjectionAngle() const { return ProjectionAngle() > 0 ? ProjectionAngle() : 2 * CutOffAngle(); }
    TMatrix4 ProjectionMatrix() const override { return ConeProjectionMatrix(EffectiveProjectionAngle()); }

    /// At most 90.
    float SpotCutoffDeg() const;
    float SpotCosCutoff() const;
    /// Stands in for "beamWidth" in lighting models that know only an exponent; from 0 to 128.
    float SpotExponentApproximate() const;
};

} // namespace tarn
