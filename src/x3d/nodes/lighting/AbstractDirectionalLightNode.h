/*
 * Ties the projection interface of punctual lights to the fields of a directional light, whose
 * projection location serves only the projection and not the lighting vector.
 */
#pragma once

#include "x3d/nodes/lighting/AbstractDirectionalLightNodeFields.h"
#include "x3d/nodes/lighting/DirectedLight.h"

namespace tarn {

class TAbstractDirectionalLightNode : public TDirectedLight<TAbstractDirectionalLightNodeFields> {
public:
    TVector3 ProjectionLocationLocal() const override { return ProjectionLocation(); }
    void SetProjectionLocationLocal(const TVector3& location) override { SetProjectionLocation(location); }

    TMatrix4 ProjectionMatrix() const override;
    // The zero marks a direction, negated to point towards the light.
    TVector4 PositionAndDirection() const override { return Vector4(-Direction(), 0); }
};

} // namespace tarn
