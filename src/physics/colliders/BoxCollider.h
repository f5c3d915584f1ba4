#pragma once

#include "physics/colliders/Collider.h"

namespace tarn {

class TTarnBoxCollider : public TTarnCollider {
    TARN_COMPONENT

    /// Full lengths along the parent's axes. Setting it ends AutoSize.
    TVector3 Size() const { return FSize; }
    void SetSize(const TVector3& size);

protected:
    /// Raises EPhysicsError for a size that is not positive.
    TPhysicsShapeGeometry CreatePhysicsShape(TPhysicsRigidBody& body) override;
    void CalculateSizeCore() override;

private:
    TVector3 FSize{2, 2, 2};
};

} // namespace tarn
