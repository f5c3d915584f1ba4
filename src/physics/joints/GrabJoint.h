#pragma once

#include "physics/joints/AbstractJoint.h"

namespace tarn {

class TPhysicsConstraintJointGrab;

/// Pulls the parent's Anchor towards TargetWorld, as a spring, as a hand that drags it would.
class TTarnGrabJoint : public TTarnAbstractJoint {
    TARN_COMPONENT

    /// In the parent's local space.
    TVector3 Anchor() const { return FAnchor; }
    void SetAnchor(const TVector3& anchor);
    /// In world space.
    TVector3 TargetWorld() const { return FTargetWorld; }
    void SetTargetWorld(const TVector3& target);

    float FrequencyHz() const { return FFrequencyHz; }
    void SetFrequencyHz(float frequency);
    float DampingRatio() const { return FDampingRatio; }
    void SetDampingRatio(float ratio);
    /// The most that the joint pulls with; 0 sets no limit.
    float MaxForce() const { return FMaxForce; }
    void SetMaxForce(float force);
    float MaxForceNonZero() const { return FMaxForce != 0 ? FMaxForce : std::numeric_limits<float>::max(); }

    TPhysicsConstraintJointGrab* Grab() const;

protected:
    std::unique_ptr<TPhysicsJoint> CreatePhysicsJoint() override;

private:
    void SetSpring(float& field, float value);

    float FDampingRatio = 0.7f;
    float FFrequencyHz = 5;
    float FMaxForce = 0;
    TVector3 FAnchor;
    TVector3 FTargetWorld;
};

} // namespace tarn
