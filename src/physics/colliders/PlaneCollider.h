#pragma once

#include "physics/colliders/Collider.h"

namespace tarn {

/// An endless plane, which makes its body static.
class TTarnPlaneCollider : public TTarnCollider {
    TARN_COMPONENT

    /// The plane holds the points p of the parent's space for which dot(normalized Normal, p) = Distance. Setting
    /// either ends AutoSize.
    TVector3 Normal() const { return FNormal; }
    void SetNormal(const TVector3& normal);
    float Distance() const { return FDistance; }
    void SetDistance(float distance);

protected:
    TPhysicsShapeGeometry CreatePhysicsShape(TPhysicsRigidBody& body) override;
    void CalculateSizeCore() override;

private:
    TVector3 FNormal{0, 1, 0};
    float FDistance = 0;
};

} // namespace tarn
