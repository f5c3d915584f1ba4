#pragma once

#include "math/Vector.h"

#include <memory>

namespace tarn {

class TPhysicsRigidBody;

/// A constraint between one body and another, or the world. Points and axes are given in world space, where the
/// bodies are when the joint is made.
///
/// A joint outlives neither of its bodies in effect: when one is destroyed, the joint stays but holds nothing.
class TPhysicsJoint {
public:
    struct TImpl;

    virtual ~TPhysicsJoint();
    TPhysicsJoint(const TPhysicsJoint&) = delete;
    TPhysicsJoint& operator=(const TPhysicsJoint&) = delete;

    /// A breakable joint lets go for good after a step in which it carried more than a threshold that is not 0: a
    /// force, in newtons, or a torque.
    bool Breakable() const { return FBreakable; }
    void SetBreakable(bool breakable);
    float BreakThresholdForce = 0;
    float BreakThresholdTorque = 0;
    bool Broken() const { return FBroken; }

    TImpl& Impl() const { return *F; }

protected:
    TPhysicsJoint(TPhysicsRigidBody& bodyA, TPhysicsRigidBody* bodyB, bool collide);
    /// Takes the engine's constraint, and adds it to the world.
    void Attach(std::unique_ptr<TImpl> impl);

    TPhysicsRigidBody* BodyA() const { return FBodyA; }
    TPhysicsRigidBody* BodyB() const { return FBodyB; }

private:
    friend class TPhysicsRigidBody;
    friend class TPhysicsWorld;

    void Detach();
    /// Adds the constraint to the world, or takes it out, as its bodies come and go.
    void UpdateInWorld(bool bodyEntered);
    /// Called after each step.
    void CheckBreaking();

    TPhysicsRigidBody* FBodyA;
    TPhysicsRigidBody* FBodyB;
    bool FCollide;
    bool FBreakable = false;
    bool FBroken = false;
    std::unique_ptr<TImpl> F;
};

/// Lets the two bodies turn about one axis through one point, within [Minimum, Maximum] radians when limited. The
/// angle is that by which body A has turned about the axis, right-handed, from where it was against body B.
class TPhysicsConstraintJointHinge : public TPhysicsJoint {
public:
    TPhysicsConstraintJointHinge(TPhysicsRigidBody& bodyA, TPhysicsRigidBody& bodyB, const TVector3& worldAnchor,
                                 const TVector3& worldAxis, bool limit, float minimumAngle, float maximumAngle,
                                 bool collide);

    void SetWorldRotationAxis(const TVector3& worldAxis);
    void EnableLimit(bool limit);
    void SetMinimumAngleLimit(float angle);
    void SetMaximumAngleLimit(float angle);
    float Angle() const;

private:
    void ApplyLimit();

    bool FLimit;
    float FMinimumAngle;
    float FMaximumAngle;
};

/// Keeps one point of each body together, letting them turn freely.
class TPhysicsConstraintJointBallSocket : public TPhysicsJoint {
public:
    TPhysicsConstraintJointBallSocket(TPhysicsRigidBody& bodyA, TPhysicsRigidBody& bodyB, const TVector3& worldAnchor,
                                      bool collide);
};

/// Keeps two points no further apart than MaximalLength; nearer they move freely.
class TPhysicsConstraintJointRope : public TPhysicsJoint {
public:
    TPhysicsConstraintJointRope(TPhysicsRigidBody& bodyA, TPhysicsRigidBody& bodyB, const TVector3& worldAnchorA,
                                const TVector3& worldAnchorB, float maximalLength, bool collide);
};

/// Keeps two points as far apart as they are when it is made: rigidly with a frequency of 0, else as a spring of
/// that frequency in hertz and that damping ratio (1 damps critically).
class TPhysicsConstraintJointDistance : public TPhysicsJoint {
public:
    TPhysicsConstraintJointDistance(TPhysicsRigidBody& bodyA, TPhysicsRigidBody& bodyB, const TVector3& worldAnchorA,
                                    const TVector3& worldAnchorB, float frequency, float dampingRatio, bool collide);
};

/// Pulls one point of a body towards a point in the world, as a spring of that frequency and damping ratio, with at
/// most MaximalForce; rigidly with a frequency of 0, then at most MaximalForce along each world axis.
class TPhysicsConstraintJointGrab : public TPhysicsJoint {
public:
    TPhysicsConstraintJointGrab(TPhysicsRigidBody& body, const TVector3& worldPoint, float frequency,
                                float dampingRatio, float maximalForce);

    void SetWorldPoint(const TVector3& point);
    void SetMaximalForce(float force);
};

} // namespace tarn
