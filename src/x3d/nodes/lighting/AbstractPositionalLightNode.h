#pragma once

#include "x3d/nodes/lighting/AbstractPositionalLightNodeFields.h"

namespace tarn {

class TAbstractPositionalLightNode : public TAbstractPositionalLightNodeFields {
public:
    /// Whether the light ends at its radius.
    virtual bool HasRadius() const { return Radius() >= 0; }

    /// Both 1 0 0 and 0 0 0 mean that there is none.
    bool HasAttenuation() const;
    bool DistanceNeededForAttenuation() const { return Attenuation().Y != 0 || Attenuation().Z != 0; }
    /// The part of the light that arrives; at most 1.
    float CalculateAttenuation(float distanceToLight) const;

    void UpdateLightInstance(TLightInstance& instance) const override;

    TVector3 ProjectionLocationLocal() const override { return Location(); }
    void SetProjectionLocationLocal(const TVector3& location) override { SetLocation(location); }

    TDistanceRange Box3DDistances(const TBox3D& box) const override;
    TVector4 PositionAndDirection() const override { return Vector4(Location(), 1); }
};

} // namespace tarn
