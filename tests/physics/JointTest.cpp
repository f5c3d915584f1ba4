#include "PhysicsFixture.h"
#include "physics/joints/BallJoint.h"
#include "physics/joints/DistanceJoint.h"
#include "physics/joints/GrabJoint.h"
#include "physics/joints/HingeJoint.h"
#include "physics/joints/RopeJoint.h"

#include <numbers>

namespace tarn {
namespace {

struct Joint : TPhysicsTest {
    /// A static sphere, for the others to hang from.
    TTarnRigidBody& Hook(const TVector3& at)
    {
        TTarnRigidBody& hook = Ball(at, 0.1f);
        hook.SetDynamic(false);
        return hook;
    }

    static float Distance(const TTarnRigidBody& a, const TTarnRigidBody& b)
    {
        return PointsDistance(a.Parent()->Translation(), b.Parent()->Translation());
    }
};

TEST_F(Joint, RopeFallsFreelyThenHangsAtItsLength)
{
    TTarnRigidBody& hook = Hook({0, 10, 0});
    TTarnRigidBody& ball = Ball({0, 9, 0}, 0.2f);
    TTarnRopeJoint& rope = Attach<TTarnRopeJoint>(*ball.Parent());
    rope.SetDistance(2);
    rope.SetConnected(hook.Parent());
    ASSERT_TRUE(rope.PhysicsJoint());

    Run(16);
    EXPECT_NEAR(ball.LinearVelocity().Y, -9.81f * 16 / 60, 0.05);
    Run(180);
    EXPECT_NEAR(Distance(ball, hook), 2, 0.05);
    EXPECT_NEAR(ball.Parent()->Translation().X, 0, 1e-3);

    // A change too small to matter keeps the engine joint, which a broken one shows.
    rope.SetBreakThresholdForce(0.1f);
    rope.SetBreakable(true);
    Run(1);
    ASSERT_TRUE(rope.PhysicsJoint()->Broken());
    rope.SetDistance(2.00001f);
    EXPECT_TRUE(rope.PhysicsJoint()->Broken());
    rope.SetDistance(2.5f);
    EXPECT_FALSE(rope.PhysicsJoint()->Broken());
}

TEST_F(Joint, BreaksUnderMoreThanItsThreshold)
{
    TTarnRigidBody& hook = Hook({0, 10, 0});
    TTarnRigidBody& ball = Ball({0, 9, 0}, 0.2f);
    TTarnBallJoint& joint = Attach<TTarnBallJoint>(*ball.Parent());
    joint.SetAnchor({0, 1, 0});
    joint.SetConnected(hook.Parent());
    joint.SetBreakable(true);
    const float weight = ball.PhysicsBody()->Mass() * 9.81f;
    joint.SetBreakThresholdForce(weight * 2);
    Run(60);
    EXPECT_NEAR(Distance(ball, hook), 1, 0.01);

    joint.SetBreakThresholdForce(weight / 2);
    Run(60);
    EXPECT_TRUE(joint.PhysicsJoint()->Broken());
    EXPECT_GT(Distance(ball, hook), 3);
}

/// The angle by which the door has turned about +Y.
float Yaw(const TTarnTransform& door)
{
    const TVector3 x = door.Transform().MultDirection({1, 0, 0});
    return std::atan2(-x.Z, x.X);
}

TEST_F(Joint, HingeTurnsWithinItsLimits)
{
    TTarnRigidBody& frame = Hook({0, 0, 0});
    TBoxed& door = Put({1, 0, 0});
    Attach<TTarnBoxCollider>(door).SetSize({2, 2, 0.1f});
    // Made before the body, the joint waits for it.
    TTarnHingeJoint& hinge = Attach<TTarnHingeJoint>(door);
    hinge.SetAnchor({-1, 0, 0});
    hinge.SetConnected(frame.Parent());
    EXPECT_FALSE(hinge.PhysicsJoint());
    TTarnRigidBody& body = Attach<TTarnRigidBody>(door);
    ASSERT_TRUE(hinge.PhysicsJoint());
    body.SetGravity(false);

    hinge.SetMinAngle(-0.25f);
    hinge.SetMaxAngle(std::numbers::pi_v<float> / 4);
    hinge.SetAngleLimits(true);
    const auto push = [&](float torque) {
        for (int i = 0; i < 120; ++i) {
            body.AddTorque({0, torque, 0});
            Run(1);
        }
    };
    push(20);
    EXPECT_NEAR(Yaw(door), std::numbers::pi_v<float> / 4, 0.05);
    EXPECT_NEAR(hinge.Hinge()->Angle(), std::numbers::pi_v<float> / 4, 0.05);
    push(-20);
    EXPECT_NEAR(Yaw(door), -0.25f, 0.05);
    // The door turns about its edge.
    EXPECT_NEAR(PointsDistance(door.Translation(), {0, 0, 0}), 1, 0.02);

    hinge.SetAngleLimits(false);
    push(-20);
    EXPECT_LT(Yaw(door), -0.5f);

    // The axis turns on the joint that there is: the door now tips forward about the hinge's new axis.
    TPhysicsJoint* joint = hinge.PhysicsJoint();
    body.SetAngularVelocity({});
    body.SetLinearVelocity({});
    Run(2);
    const float yaw = Yaw(door);
    hinge.SetAxis({0, 0, 1});
    EXPECT_EQ(hinge.PhysicsJoint(), joint);
    for (int i = 0; i < 30; ++i) {
        body.AddTorque(door.LocalToWorldDirection({0, 0, 0.5f}));
        Run(1);
    }
    EXPECT_NEAR(Yaw(door), yaw, 0.02);
    EXPECT_GT(door.Transform().MultDirection({1, 0, 0}).Y, 0.05f);

    hinge.SetConnected(nullptr);
    EXPECT_FALSE(hinge.PhysicsJoint());
}

TEST_F(Joint, WaitsForTheConnectedBody)
{
    TTarnRigidBody& ball = Ball({0, 0, 0});
    TBoxed& other = Put({0, 2, 0});
    TTarnBallJoint& joint = Attach<TTarnBallJoint>(*ball.Parent());
    joint.SetConnected(&other);
    EXPECT_FALSE(joint.PhysicsJoint());
    Attach<TTarnSphereCollider>(other);
    TTarnRigidBody& otherBody = Attach<TTarnRigidBody>(other);
    EXPECT_TRUE(joint.PhysicsJoint());

    other.RemoveBehavior(otherBody);
    EXPECT_FALSE(joint.PhysicsJoint());
    EXPECT_ERROR(joint.SetConnected(ball.Parent()), EConnectedSameAsParent, "Can't set Connected to behavior Parent.");
    EXPECT_ERROR(other.AddBehavior(joint), EError, "Connected is the same as Parent");
    EXPECT_FALSE(joint.Connected());
}

TEST_F(Joint, DistanceSpringsAtItsFrequency)
{
    TTarnRigidBody& hook = Hook({0, 0, 0});
    TTarnRigidBody& ball = Ball({2, 0, 0}, 0.2f);
    ball.SetGravity(false);
    TTarnDistanceJoint& spring = Attach<TTarnDistanceJoint>(*ball.Parent());
    spring.SetConnected(hook.Parent());
    spring.SetFrequencyHz(1);
    ball.Parent()->SetTranslation({2.5f, 0, 0});

    // Let go 0.5 beyond its length, it swings to 0.5 short of it in half a period.
    Run(30);
    EXPECT_NEAR(Distance(ball, hook), 1.5f, 0.1);
    Run(30);
    EXPECT_NEAR(Distance(ball, hook), 2.5f, 0.1);

    // Rigid, it keeps the length it has now, as the ball swings round.
    spring.SetFrequencyHz(0);
    const float length = Distance(ball, hook);
    ball.SetLinearVelocity({0, 3, 0});
    Run(20);
    EXPECT_GT(PointsDistance(ball.Parent()->Translation(), {2.5f, 0, 0}), 0.1f);
    EXPECT_NEAR(Distance(ball, hook), length, 0.01);
}

TEST_F(Joint, GrabPullsTowardsItsTarget)
{
    TTarnRigidBody& ball = Ball({0, 0, 0});
    TTarnGrabJoint& grab = Attach<TTarnGrabJoint>(*ball.Parent());
    EXPECT_EQ(grab.MaxForceNonZero(), std::numeric_limits<float>::max());
    grab.SetTargetWorld({0, 3, 0});
    Run(120);
    EXPECT_THAT(ball.Parent()->Translation(), IsNear(Vector3(0, 3, 0), 0.05));

    // Too weak to hold the ball up.
    grab.SetMaxForce(ball.PhysicsBody()->Mass() * 5);
    Run(60);
    EXPECT_LT(ball.Parent()->Translation().Y, 1);
}

} // namespace
} // namespace tarn
