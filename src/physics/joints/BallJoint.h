#pragma once

#include "physics/joints/TwoBodiesJoint.h"

namespace tarn {

/// Holds the parent to Connected at Anchor, about which it may turn freely.
class TTarnBallJoint : public TTarnAbstractTwoBodiesJoint {
    TARN_COMPONENT

    /// In the parent's local space.
    TVector3 Anchor() const { return FAnchor; }
    void SetAnchor(const TVector3& anchor);

protected:
    std::unique_ptr<TPhysicsJoint> CreatePhysicsJoint() override;

private:
    TVector3 FAnchor;
};

} // namespace tarn
