#include "physics/engine/Bullet.h"

#include <numbers>

namespace tarn {
namespace {

/// A spring of that frequency, in hertz, and damping ratio. The engine's own softening of constraints cannot be this
/// soft, and a spring force would not stay stable once it is stiff against the step, so a spring row is given the
/// impulse that an implicit step of the spring takes, from the velocities that the step's forces will give.
struct TSpring {
    float Frequency = 0;
    float DampingRatio = 0;

    /// Without a frequency, the rows are rigid.
    bool Soft() const { return Frequency > 0; }

    /// The impulse along a row whose points are `error` too far apart and close in at `closing`, with
    /// `inverseMass` the inverse of the row's effective mass.
    btScalar Impulse(btScalar error, btScalar closing, btScalar inverseMass, btScalar step) const
    {
        return (Bias(error, step) - closing) / (inverseMass * (1 + Softness(step)));
    }

    /// The speed at which the spring would close in.
    btScalar Bias(btScalar error, btScalar step) const { return Omega() * error / (Damping() + step * Omega()); }
    /// How much the rows yield, as a part of the effective mass.
    btScalar Softness(btScalar step) const { return 1 / (step * Omega() * (Damping() + step * Omega())); }

private:
    btScalar Omega() const { return 2 * std::numbers::pi_v<btScalar> * Frequency; }
    btScalar Damping() const { return 2 * std::max(DampingRatio, 0.f); }
};

/// Has the solver apply exactly this impulse along a row.
void ApplyImpulse(btTypedConstraint::btConstraintInfo2& info, int row, btScalar impulse)
{
    info.m_constraintError[row * info.rowskip] = 0;
    info.m_lowerLimit[row * info.rowskip] = impulse;
    info.m_upperLimit[row * info.rowskip] = impulse;
}

/// Of a point of the body, `arm` from its centre, as this step's forces will have it move before the constraints.
btVector3 PredictedVelocity(const btRigidBody& body, const btVector3& arm, btScalar step)
{
    const btVector3 linear = body.getLinearVelocity() + body.getTotalForce() * body.getInvMass() * step;
    const btVector3 angular =
        body.getAngularVelocity() + body.getInvInertiaTensorWorld() * body.getTotalTorque() * step;
    return linear + angular.cross(arm);
}

/// Of an impulse along `normal` at a point `arm` from the body's centre: the change of the point's speed along it.
btScalar InverseMassAlong(const btRigidBody& body, const btVector3& arm, const btVector3& normal)
{
    const btVector3 angular = arm.cross(normal);
    return body.getInvMass() + (body.getInvInertiaTensorWorld() * angular).dot(angular);
}

btMatrix3x3 Cross(const btVector3& v)
{
    return {0, -v.z(), v.y(), v.z(), 0, -v.x(), -v.y(), v.x(), 0};
}

/// Fills a row that pulls A's point along `normal` and B's against it.
void FillRow(btTypedConstraint::btConstraintInfo2& info, int row, const btVector3& armA, const btVector3& armB,
             const btVector3& normal)
{
    const btVector3 angularA = armA.cross(normal);
    const btVector3 angularB = armB.cross(normal);
    for (int i = 0; i < 3; ++i) {
        info.m_J1linearAxis[row * info.rowskip + i] = normal[i];
        info.m_J1angularAxis[row * info.rowskip + i] = angularA[i];
        info.m_J2linearAxis[row * info.rowskip + i] = -normal[i];
        info.m_J2angularAxis[row * info.rowskip + i] = -angularB[i];
    }
}

/// One row that holds the distance between two points: at most Length for a rope, exactly Length otherwise, rigidly
/// or as a spring.
class TLengthConstraint final : public btTypedConstraint {
public:
    TLengthConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotInA, const btVector3& pivotInB,
                      float length, bool rope, float frequency, float dampingRatio)
        : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, a, b), FPivotInA(pivotInA), FPivotInB(pivotInB), FLength(length),
          FRope(rope), FSpring{frequency, dampingRatio}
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
        const btVector3 normal = between / distance;
        const btVector3 armA = m_rbA.getCenterOfMassTransform().getBasis() * FPivotInA;
        const btVector3 armB = m_rbB.getCenterOfMassTransform().getBasis() * FPivotInB;
        FillRow(*info, 0, armA, armB, normal);

        const btScalar error = distance - FLength;
        if (FSpring.Soft()) {
            const btScalar step = 1 / info->fps;
            const btScalar closing =
                normal.dot(PredictedVelocity(m_rbA, armA, step) - PredictedVelocity(m_rbB, armB, step));
            const btScalar inverseMass = InverseMassAlong(m_rbA, armA, normal) + InverseMassAlong(m_rbB, armB, normal);
            return ApplyImpulse(*info, 0, inverseMass > 0 ? FSpring.Impulse(error, closing, inverseMass, step) : 0);
        }

        // The row asks that the points close in at this speed, pulling only, for a rope.
        info->m_lowerLimit[0] = FRope ? 0 : -SIMD_INFINITY;
        info->m_upperLimit[0] = SIMD_INFINITY;
        if (!FRope || error > 0)
            info->m_constraintError[0] = info->fps * info->erp * error;
        else
            // A slack rope lets the points come as near as they like, and part no further than to the full length.
            info->m_constraintError[0] = info->fps * error;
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
    TSpring FSpring;
};

/// Pulls a point of one body towards a point of the world, as a spring with a bounded force.
class TGrabConstraint final : public btTypedConstraint {
public:
    btVector3 Target;
    btScalar MaximalForce;

    TGrabConstraint(btRigidBody& body, const btVector3& pivot, float frequency, float dampingRatio, float maximalForce)
        : btTypedConstraint(POINT2POINT_CONSTRAINT_TYPE, body), Target(body.getCenterOfMassTransform() * pivot),
          MaximalForce(maximalForce), FPivot(pivot), FSpring{frequency, dampingRatio}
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
        const btScalar step = 1 / info->fps;
        const btScalar limit = MaximalForce * step;
        for (int axis = 0; axis < 3; ++axis) {
            btVector3 normal(0, 0, 0);
            normal[axis] = 1;
            FillRow(*info, axis, arm, btVector3(0, 0, 0), normal);
        }

        if (!FSpring.Soft()) {
            for (int axis = 0; axis < 3; ++axis) {
                info->m_constraintError[axis * info->rowskip] = info->fps * info->erp * error[axis];
                info->m_lowerLimit[axis * info->rowskip] = -limit;
                info->m_upperLimit[axis * info->rowskip] = limit;
            }
            return;
        }

        // The three rows share the point, so their impulse is found together, and bounded as a whole.
        btVector3 impulse(0, 0, 0);
        if (m_rbA.getInvMass() > 0) {
            const btMatrix3x3 cross = Cross(arm);
            const btMatrix3x3 inverseMass = btMatrix3x3::getIdentity().scaled(btVector3(1, 1, 1) * m_rbA.getInvMass()) -
                                            cross * m_rbA.getInvInertiaTensorWorld() * cross;
            const btScalar softness = FSpring.Softness(step) * m_rbA.getInvMass();
            const btMatrix3x3 soft = inverseMass + btMatrix3x3::getIdentity().scaled(btVector3(1, 1, 1) * softness);
            const btVector3 bias(FSpring.Bias(error.x(), step), FSpring.Bias(error.y(), step),
                                 FSpring.Bias(error.z(), step));
            impulse = soft.inverse() * (bias - PredictedVelocity(m_rbA, arm, step));
            if (impulse.length() > limit)
                impulse *= limit / impulse.length();
        }
        for (int axis = 0; axis < 3; ++axis)
            ApplyImpulse(*info, axis, impulse[axis]);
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
