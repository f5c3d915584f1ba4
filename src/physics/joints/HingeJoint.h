#pragma once

#include "physics/joints/TwoBodiesJoint.h"

namespace tarn {

class TPhysicsConstraintJointHinge;

/// Lets the parent turn about Axis through Anchor, against Connected, as a door does.
class TTarnHingeJoint : public TTarnAbstractTwoBodiesJoint {
    TARN_COMPONENT

    /// Both in the parent's local space.
    TVector3 Anchor() const { return FAnchor; }
    void SetAnchor(const TVector3& anchor);
    TVector3 Axis() const { return FAxis; }
    void SetAxis(const TVector3& axis);

    /// With AngleLimits the parent turns, right-handed about the axis, between MinAngle and MaxAngle radians from
    /// where it was when the joint was made.
    bool AngleLimits() const { return FAngleLimits; }
    void SetAngleLimits(bool limits);
    float MinAngle() const { return FMinAngle; }
    void SetMinAngle(float angle);
    float MaxAngle() const { return FMaxAngle; }
    void SetMaxAngle(float angle);

    /// The engine joint, while there is one.
    TPhysicsConstraintJointHinge* Hinge() const;

protected:
    std::unique_ptr<TPhysicsJoint> CreatePhysicsJoint() override;

private:
    TVector3 WorldAxis() const;

    TVector3 FAxis{0, 1, 0};
    TVector3 FAnchor;
    float FMinAngle = 0;
    float FMaxAngle = 0;
    bool FAngleLimits = false;
};

} // namespace tarn
