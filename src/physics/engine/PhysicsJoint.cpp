#include "physics/engine/Bullet.h"

#include <numbers>

namespace tarn {
namespace {

/// What a spring of that frequency and damping ratio, on that mass, is to a constraint that is solved in steps of
/// `step` seconds: the part of the error mended in a step, and the give, in velocity per impulse per mass.
struct TSoftness {
    btScalar Erp = 0.2f;
    btScalar Cfm = 0;
};

TSoftness Softness(float frequency, float dampingRatio, float mass, float step)
{
    if (!(frequency > 0) || !(mass > 0))
        return {};
    const float omega = 2 * std::numbers::pi_v<float> * frequency;
    const float stiffness = mass * omega * omega;
    const float damping = 2 * mass * std::max(dampingRatio, 0.f) * omega;
    const float denominator = damping + step * stiffness;
    return {step * stiffness / denominator, mass / (step * denominator)};
}

float MassOf(const btRigidBody& body)
{
    return body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
}

/// One row that holds the distance between two points: at most Length for a rope, exactly Length otherwise.
class TLengthConstraint final : public btTypedConstraint {
public:
    TLengthConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotInA, const btVector3& pivotInB,
                      float length, bool rope, float frequency, float dampingRatio)
        : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, a, b), FPivotInA(pivotInA), FPivotInB(pivotInB), FLength(length),
          FRope(rope), FFrequency(frequency), FDampingRatio(dampingRatio)
    {}

    void getInfo1(btConstraintInfo1* info) override
    {
        const btVector3 between = Between();
        info->m_numConstraintRows = between.length2() > SIMD_EPSILON ? 1 : 0;
        info->nub = 6 - info->m_numConstraintRows;
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        const btVector3 armA = m_rbA.getCenterOfMassTransform().getBasis() * FPivotInA;
        const btVector3 armB = m_rbB.getCenterOfMassTransform().getBasis() * FPivotInB;
        const btVector3 between = Between();
        const btScalar distance = between.length();
        const btVector3 normal = between / distance;
        const btVector3 angularA = armA.cross(normal);
        const btVector3 angularB = armB.cross(normal);
        for (int i = 0; i < 3; ++i) {
            info->m_J1linearAxis[i] = normal[i];
            info->m_J1angularAxis[i] = angularA[i];
            info->m_J2linearAxis[i] = -normal[i];
            info->m_J2angularAxis[i] = -angularB[i];
        }

        // The rows ask that the bodies' points close in at this speed.
        const btScalar error = distance - FLength;
        const btScalar effectiveMass = 1 / std::max(m_rbA.getInvMass() + m_rbB.getInvMass() +
                                                        angularA.dot(m_rbA.getInvInertiaTensorWorld() * angularA) +
                                                        angularB.dot(m_rbB.getInvInertiaTensorWorld() * angularB),
                                                    SIMD_EPSILON);
        const TSoftness softness = Softness(FFrequency, FDampingRatio, effectiveMass, 1 / info->fps);
        if (FRope) {
            // A slack rope lets the points come as near as they like, and part no further than to the full length.
            info->m_constraintError[0] = error > 0 ? info->fps * info->erp * error : info->fps * error;
            info->m_lowerLimit[0] = 0;
            info->m_upperLimit[0] = SIMD_INFINITY;
        } else {
            info->m_constraintError[0] = info->fps * (FFrequency > 0 ? softness.Erp : info->erp) * error;
            info->cfm[0] = softness.Cfm;
            info->m_lowerLimit[0] = -SIMD_INFINITY;
            info->m_upperLimit[0] = SIMD_INFINITY;
        }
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
    float FFrequency;
    float FDampingRatio;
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

// The engine measures the angle of the second body against the first, and so the other way round.

float TPhysicsConstraintJointHinge::Angle() const
{
    return -static_cast<btHingeConstraint&>(*Impl().Constraint).getHingeAngle();
}

void TPhysicsConstraintJointHinge::ApplyLimit()
{
    auto& hinge = static_cast<btHingeConstraint&>(*Impl().Constraint);
    // A lower limit above the upper one leaves the hinge free.
    if (FLimit)
        hinge.setLimit(-FMaximumAngle, -FMinimumAngle);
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
    : TPhysicsJoint(body, nullptr, false), FMaximalForce(maximalForce)
{
    auto impl = std::make_unique<TImpl>();
    auto grab = std::make_unique<btPoint2PointConstraint>(body.Impl().Body, InBody(body, worldPoint));
    const float step = 1 / body.World().Frequency();
    const TSoftness softness = Softness(frequency, dampingRatio, MassOf(body.Impl().Body), step);
    grab->setParam(BT_CONSTRAINT_ERP, softness.Erp);
    grab->setParam(BT_CONSTRAINT_CFM, softness.Cfm);
    impl->Constraint = std::move(grab);
    Attach(std::move(impl));
    SetMaximalForce(maximalForce);
}

void TPhysicsConstraintJointGrab::SetWorldPoint(const TVector3& point)
{
    static_cast<btPoint2PointConstraint&>(*Impl().Constraint).setPivotB(ToBullet(point));
}

void TPhysicsConstraintJointGrab::SetMaximalForce(float force)
{
    FMaximalForce = force;
    // The engine bounds the impulse of a step.
    auto& grab = static_cast<btPoint2PointConstraint&>(*Impl().Constraint);
    grab.m_setting.m_impulseClamp = force / BodyA()->World().Frequency();
}

} // namespace tarn
