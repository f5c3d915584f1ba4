#include "physics/engine/Bullet.h"

#include <numbers>
#include <optional>

namespace tarn {
namespace {

/// A spring of that frequency, in hertz, and damping ratio, on that mass. The engine solves constraints that give
/// by a mixing term which does not converge for springs as soft as these, so the joints apply their force directly.
struct TSpring {
    btScalar Stiffness = 0;
    btScalar Damping = 0;

    TSpring(float frequency, float dampingRatio, float mass)
    {
        const float omega = 2 * std::numbers::pi_v<float> * frequency;
        Stiffness = mass * omega * omega;
        Damping = 2 * mass * std::max(dampingRatio, 0.f) * omega;
    }

    /// Along a row whose points are `error` too far apart, and close in at `closing`.
    btScalar Force(btScalar error, btScalar closing) const { return Stiffness * error - Damping * closing; }
};

/// Has the solver apply exactly this impulse along a row.
void ApplyImpulse(btTypedConstraint::btConstraintInfo2& info, int row, btScalar impulse)
{
    info.m_constraintError[row * info.rowskip] = 0;
    info.m_lowerLimit[row * info.rowskip] = impulse;
    info.m_upperLimit[row * info.rowskip] = impulse;
}

/// Fills a row that pulls A's point along `normal` and B's against it. Returns the speed at which they close in.
btScalar FillRow(btTypedConstraint::btConstraintInfo2& info, int row, const btRigidBody& a, const btRigidBody& b,
                 const btVector3& armA, const btVector3& armB, const btVector3& normal)
{
    const btVector3 angularA = armA.cross(normal);
    const btVector3 angularB = armB.cross(normal);
    for (int i = 0; i < 3; ++i) {
        info.m_J1linearAxis[row * info.rowskip + i] = normal[i];
        info.m_J1angularAxis[row * info.rowskip + i] = angularA[i];
        info.m_J2linearAxis[row * info.rowskip + i] = -normal[i];
        info.m_J2angularAxis[row * info.rowskip + i] = -angularB[i];
    }
    return normal.dot(a.getVelocityInLocalPoint(armA) - b.getVelocityInLocalPoint(armB));
}

float EffectiveMass(const btRigidBody& a, const btRigidBody& b)
{
    const btScalar inverse = a.getInvMass() + b.getInvMass();
    return inverse > 0 ? 1 / inverse : 0;
}

/// One row that holds the distance between two points: at most Length for a rope, exactly Length otherwise, rigidly
/// or as a spring.
class TLengthConstraint final : public btTypedConstraint {
public:
    TLengthConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotInA, const btVector3& pivotInB,
                      float length, bool rope, float frequency, float dampingRatio)
        : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, a, b), FPivotInA(pivotInA), FPivotInB(pivotInB), FLength(length),
          FRope(rope),
          FSpring(frequency > 0 ? std::optional<TSpring>(std::in_place, frequency, dampingRatio, EffectiveMass(a, b))
                                : std::nullopt)
    {}

    void getInfo1(btConstraintInfo1* info) override
    {
        // Points that meet give no direction to pull along.
        info->m_numConstraintRows = Between().length2() > SIMD_EPSILON ? 1 : 0;
        info->nub = 6 - info->m_numConstraintRows;
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        const btVector3 between = Between();
        const btScalar distance = between.length();
        const btScalar closing =
            FillRow(*info, 0, m_rbA, m_rbB, m_rbA.getCenterOfMassTransform().getBasis() * FPivotInA,
                    m_rbB.getCenterOfMassTransform().getBasis() * FPivotInB, between / distance);

        const btScalar error = distance - FLength;
        if (FSpring)
            return ApplyImpulse(*info, 0, FSpring->Force(error, closing) / info->fps);

        // The row asks that the points close in at this speed, pulling only, for a rope.
        if (!FRope)
            info->m_constraintError[0] = info->fps * info->erp * error;
        else if (error > 0)
            info->m_constraintError[0] = info->fps * info->erp * error;
        else
            // A slack rope lets the points come as near as they like, and part no further than to the full length.
            info->m_constraintError[0] = info->fps * error;
        info->m_lowerLimit[0] = FRope ? 0 : -SIMD_INFINITY;
        info->m_upperLimit[0] = SIMD_INFINITY;
    }

    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    btVector3 Between() const
    {
        return m_rbB.getCenterOfMassTransform() * FPivotInB - m_rbA.getCenterOfMassTransform() * FPivotInA;
    }

    btVector3 FPivotInA;
    btVector3 FPivotInB;
    btScalar FLength;
    bool FRope;
    std::optional<TSpring> FSpring;
};

/// Pulls a point of one body towards a point of the world, as a spring with a bounded force.
class TGrabConstraint final : public btTypedConstraint {
public:
    btVector3 Target;
    btScalar MaximalForce;

    TGrabConstraint(btRigidBody& body, const btVector3& pivot, float frequency, float dampingRatio, float maximalForce)
        : btTypedConstraint(POINT2POINT_CONSTRAINT_TYPE, body), Target(body.getCenterOfMassTransform() * pivot),
          MaximalForce(maximalForce), FPivot(pivot),
          FSpring(frequency, dampingRatio, body.getInvMass() > 0 ? 1 / body.getInvMass() : 0)
    {}

    void getInfo1(btConstraintInfo1* info) override
    {
        info->m_numConstraintRows = 3;
        info->nub = 3;
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        const btVector3 arm = m_rbA.getCenterOfMassTransform().getBasis() * FPivot;
        const btVector3 error = Target - (m_rbA.getCenterOfMassPosition() + arm);
        btVector3 force;
        for (int axis = 0; axis < 3; ++axis) {
            btVector3 normal(0, 0, 0);
            normal[axis] = 1;
            const btScalar closing = FillRow(*info, axis, m_rbA, m_rbB, arm, btVector3(0, 0, 0), normal);
            force[axis] = FSpring.Force(error[axis], closing);
        }
        if (force.length() > MaximalForce)
            force *= MaximalForce / force.length();
        for (int axis = 0; axis < 3; ++axis)
            ApplyImpulse(*info, axis, force[axis] / info->fps);
    }

    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    btVector3 FPivot;
    TSpring FSpring;
};

btVector3 InBody(const TPhysicsRigidBody& body, const TVector3& worldPoint)
{
    return body.Impl().Body.getWorldTransform().inverse() * ToBullet(worldPoint);
}

btVector3 DirectionInBody(const TPhysicsRigidBody& body, const TVector3& worldDirection)
{
    return body.Impl().Body.getWorldTransform().getBasis().transpose() * ToBullet(worldDirection.Normalize());
}

} // namespace

TPhysicsJoint::TPhysicsJoint(TPhysicsRigidBody& bodyA, TPhysicsRigidBody* bodyB, bool collide)
    : FBodyA(&bodyA), FBodyB(bodyB), FCollide(collide)
{
    FBodyA->FJoints.push_back(this);
    if (FBodyB)
        FBodyB->FJoints.push_back(this);
}

TPhysicsJoint::~TPhysicsJoint()
{
    Detach();
}

void TPhysicsJoint::Attach(std::unique_ptr<TImpl> impl)
{
    F = std::move(impl);
    F->Constraint->setJointFeedback(&F->Feedback);
    F->Constraint->enableFeedback(true);
    UpdateInWorld(true);
}

void TPhysicsJoint::SetBreakable(bool breakable)
{
    FBreakable = breakable;
}

bool TPhysicsJoint::Attached() const
{
    return FBodyA != nullptr;
}

void TPhysicsJoint::Detach()
{
    if (!FBodyA)
        return;
    UpdateInWorld(false);
    std::erase(FBodyA->FJoints, this);
    if (FBodyB)
        std::erase(FBodyB->FJoints, this);
    FBodyA = nullptr;
    FBodyB = nullptr;
}

void TPhysicsJoint::UpdateInWorld(bool bodyEntered)
{
    if (!F || !FBodyA)
        return;
    btDiscreteDynamicsWorld& world = FBodyA->World().Impl().World;
    const bool belongs = bodyEntered && !FBroken && FBodyA->Impl().InWorld && (!FBodyB || FBodyB->Impl().InWorld);
    if (F->InWorld && !belongs)
        world.removeConstraint(F->Constraint.get());
    else if (!F->InWorld && belongs)
        world.addConstraint(F->Constraint.get(), !FCollide);
    F->InWorld = belongs;
}

void TPhysicsJoint::CheckBreaking()
{
    if (!FBreakable || FBroken || !F)
        return;
    const btJointFeedback& carried = F->Feedback;
    const auto over = [](const btVector3& load, float threshold) { return threshold > 0 && load.length() > threshold; };
    if (over(carried.m_appliedForceBodyA, BreakThresholdForce) ||
        over(carried.m_appliedTorqueBodyA, BreakThresholdTorque)) {
        FBroken = true;
        UpdateInWorld(false);
    }
}

TPhysicsConstraintJointHinge::TPhysicsConstraintJointHinge(TPhysicsRigidBody& bodyA, TPhysicsRigidBody& bodyB,
                                                           const TVector3& worldAnchor, const TVector3& worldAxis,
                                                           bool limit, float minimumAngle, float maximumAngle,
                                                           bool collide)
    : TPhysicsJoint(bodyA, &bodyB, collide), FLimit(limit), FMinimumAngle(minimumAngle), FMaximumAngle(maximumAngle)
{
    auto impl = std::make_unique<TImpl>();
    impl->Constraint = std::make_unique<btHingeConstraint>(
        bodyA.Impl().Body, bodyB.Impl().Body, InBody(bodyA, worldAnchor), InBody(bodyB, worldAnchor),
        DirectionInBody(bodyA, worldAxis), DirectionInBody(bodyB, worldAxis));
    Attach(std::move(impl));
    ApplyLimit();
}

void TPhysicsConstraintJointHinge::SetWorldRotationAxis(const TVector3& worldAxis)
{
    if (!BodyA())
        return;
    btVector3 axis = DirectionInBody(*BodyA(), worldAxis);
    static_cast<btHingeConstraint&>(*Impl().Constraint).setAxis(axis);
    BodyA()->SetToAwake();
}

void TPhysicsConstraintJointHinge::EnableLimit(bool limit)
{
    FLimit = limit;
    ApplyLimit();
}

void TPhysicsConstraintJointHinge::SetMinimumAngleLimit(float angle)
{
    FMinimumAngle = angle;
    ApplyLimit();
}

void TPhysicsConstraintJointHinge::SetMaximumAngleLimit(float angle)
{
    FMaximumAngle = angle;
    ApplyLimit();
}

float TPhysicsConstraintJointHinge::Angle() const
{
    return static_cast<btHingeConstraint&>(*Impl().Constraint).getHingeAngle();
}

void TPhysicsConstraintJointHinge::ApplyLimit()
{
    auto& hinge = static_cast<btHingeConstraint&>(*Impl().Constraint);
    // A lower limit above the upper one leaves the hinge free.
    if (FLimit)
        hinge.setLimit(FMinimumAngle, FMaximumAngle);
    else
        hinge.setLimit(1, -1);
}

TPhysicsConstraintJointBallSocket::TPhysicsConstraintJointBallSocket(TPhysicsRigidBody& bodyA, TPhysicsRigidBody& bodyB,
                                                                     const TVector3& worldAnchor, bool collide)
    : TPhysicsJoint(bodyA, &bodyB, collide)
{
    auto impl = std::make_unique<TImpl>();
    impl->Constraint = std::make_unique<btPoint2PointConstraint>(
        bodyA.Impl().Body, bodyB.Impl().Body, InBody(bodyA, worldAnchor), InBody(bodyB, worldAnchor));
    Attach(std::move(impl));
}

TPhysicsConstraintJointRope::TPhysicsConstraintJointRope(TPhysicsRigidBody& bodyA, TPhysicsRigidBody& bodyB,
                                                         const TVector3& worldAnchorA, const TVector3& worldAnchorB,
                                                         float maximalLength, bool collide)
    : TPhysicsJoint(bodyA, &bodyB, collide)
{
    auto impl = std::make_unique<TImpl>();
    impl->Constraint =
        std::make_unique<TLengthConstraint>(bodyA.Impl().Body, bodyB.Impl().Body, InBody(bodyA, worldAnchorA),
                                            InBody(bodyB, worldAnchorB), std::max(maximalLength, 0.f), true, 0.f, 0.f);
    Attach(std::move(impl));
}

TPhysicsConstraintJointDistance::TPhysicsConstraintJointDistance(TPhysicsRigidBody& bodyA, TPhysicsRigidBody& bodyB,
                                                                 const TVector3& worldAnchorA,
                                                                 const TVector3& worldAnchorB, float frequency,
                                                                 float dampingRatio, bool collide)
    : TPhysicsJoint(bodyA, &bodyB, collide)
{
    auto impl = std::make_unique<TImpl>();
    impl->Constraint = std::make_unique<TLengthConstraint>(
        bodyA.Impl().Body, bodyB.Impl().Body, InBody(bodyA, worldAnchorA), InBody(bodyB, worldAnchorB),
        PointsDistance(worldAnchorA, worldAnchorB), false, frequency, dampingRatio);
    Attach(std::move(impl));
}

TPhysicsConstraintJointGrab::TPhysicsConstraintJointGrab(TPhysicsRigidBody& body, const TVector3& worldPoint,
                                                         float frequency, float dampingRatio, float maximalForce)
    : TPhysicsJoint(body, nullptr, false)
{
    auto impl = std::make_unique<TImpl>();
    impl->Constraint = std::make_unique<TGrabConstraint>(body.Impl().Body, InBody(body, worldPoint), frequency,
                                                         dampingRatio, maximalForce);
    Attach(std::move(impl));
}

void TPhysicsConstraintJointGrab::SetWorldPoint(const TVector3& point)
{
    static_cast<TGrabConstraint&>(*Impl().Constraint).Target = ToBullet(point);
}

void TPhysicsConstraintJointGrab::SetMaximalForce(float force)
{
    static_cast<TGrabConstraint&>(*Impl().Constraint).MaximalForce = force;
    // A body that the grab held still may have fallen asleep, and would not feel the change.
    if (BodyA())
        BodyA()->SetToAwake();
}

} // namespace tarn
