/*
 * Declares a sphere collider whose single radius is kept before scaling.
 */
#pragma once

#include "physics/colliders/Collider.h"

namespace tarn {

class TTarnSphereCollider : public TTarnCollider {
    TARN_COMPONENT

    /// Setting it ends AutoSize.
    float Radius() const { return FRadius; }
    void SetRadius(float radius);

protected:
    TPhysicsShapeGeometry CreatePhysicsShape(TPhysicsRigidBody& body) override;
    void CalculateSizeCore() override;

private:
    // Equal to the default stated for the Radius property; change both together.
    float FRadius = 1;
};

} // namespace tarn
