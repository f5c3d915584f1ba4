#pragma once

#include "physics/joints/TwoAnchorsJoint.h"

namespace tarn {

/// Keeps the two anchors no further apart than Distance; nearer, the bodies move freely.
class TTarnRopeJoint : public TTarnAbstractTwoAnchorsJoint {
    TARN_COMPONENT

    float Distance() const { return FDistance; }
    void SetDistance(float distance);

protected:
    std::unique_ptr<TPhysicsJoint> CreatePhysicsJoint() override;

private:
    float FDistance = 0;
};

} // namespace tarn
