#pragma once

#include "math/Projection.h"
#include "x3d/graph/traverse/Instances.h"
#include "x3d/nodes/lighting/AbstractPunctualLightNode.h"

namespace tarn {

/// Adds to a class of punctual lights all that follows from its field "direction".
template <class TFields>
class TDirectedLight : public TFields {
public:
    void UpdateLightInstance(TLightInstance& instance) const override
    {
        TFields::UpdateLightInstance(instance);
        instance.Direction = instance.Transform.MultDirection(this->Direction()).Normalize();
    }

    TVector3 ProjectionDirectionLocal() const override { return this->Direction(); }
    void SetProjectionDirectionLocal(const TVector3& direction) override { this->SetDirection(direction); }

    TMatrix4 ModelviewMatrix() const override { return this->GetView().Matrix(); }
    TMatrix4 ModelviewRotationMatrix() const override { return this->GetView().RotationMatrix(); }

    TDistanceRange Box3DDistances(const TBox3D& box) const override
    {
        return box.DirectionDistances(this->ProjectionWorldLocation(), this->ProjectionWorldDirection());
    }

protected:
    /// The projection of a spot light whose cone opens by this angle, in radians.
    TMatrix4 ConeProjectionMatrix(float angle) const
    {
        return PerspectiveProjectionMatrixRad(angle, 1, this->EffectiveProjectionNear(),
                                              this->EffectiveProjectionFar());
    }
};

} // namespace tarn
