#pragma once

#include "physics/colliders/Collider.h"

namespace tarn {

/// Along the parent's Y axis. Height is the length of the straight part, between the centres of the caps.
class TTarnCapsuleCollider : public TTarnCollider {
    TARN_COMPONENT

    /// Setting either ends AutoSize.
    float Radius() const { return FRadius; }
    void SetRadius(float radius);
    float Height() const { return FHeight; }
    void SetHeight(float height);

protected:
    TPhysicsShapeGeometry CreatePhysicsShape(TPhysicsRigidBody& body) override;
    void CalculateSizeCore() override;

private:
    void SetLength(float& field, float value);

    float FRadius = 1;
    float FHeight = 2;
};

} // namespace tarn
