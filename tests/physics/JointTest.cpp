/*
 * Checks rope, ball, hinge, distance and grab joints by the motion they allow, against values
 * worked out by hand. Most tests hang a dynamic ball or door on a static Hook, connect the joint
 * to the hook's transform, run steps of 1/60 second and then read transforms and velocities.
 * PhysicsJoint() tells whether the engine's joint exists: it needs a body on both sides, comes and
 * goes with them, and can be broken by too much force.
 */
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
        // This measures between the transforms, which show the bodies up to a step late, so the
        // callers compare with a tolerance.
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

    // The ball starts 1 below the hook on a rope of length 2. In 16 steps it falls about 0.35, so
    // the rope is still slack and the speed must be that of free fall, about 2.6 downwards.
    Run(16);
    EXPECT_NEAR(ball.LinearVelocity().Y, -9.81f * 16 / 60, 0.05);
    Run(180);
    EXPECT_NEAR(Distance(ball, hook), 2, 0.05);
    EXPECT_NEAR(ball.Parent()->Translation().X, 0, 1e-3);

    // A change too small to matter keeps the engine joint, which a broken one shows.
    rope.SetBreakThresholdForce(0.1f);
    // A ball of radius 0.2 at density 1 weighs about 0.33, over three times the threshold of 0.1,
    // so one step is enough to break the rope.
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
    // The anchor is in the ball's own space: 1 above its centre at height 9 is the hook's centre
    // at height 10.
    joint.SetAnchor({0, 1, 0});
    joint.SetConnected(hook.Parent());
    joint.SetBreakable(true);
    // The limits are taken from the weight, the force the joint must bear at rest: twice the
    // weight holds, and half of it breaks. The ball then falls for nearly a second, which takes it
    // well past a distance of 3.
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
    // A turn about +Y takes the X axis to (cos, 0, -sin), hence the minus: for a quarter turn x is
    // (0, 0, -1) and the result is pi / 2.
    return std::atan2(-x.Z, x.X);
}

TEST_F(Joint, HingeTurnsWithinItsLimits)
{
    TTarnRigidBody& frame = Hook({0, 0, 0});
    TBoxed& door = Put({1, 0, 0});
    Attach<TTarnBoxCollider>(door).SetSize({2, 2, 0.1f});
    // Made before the body, the joint waits for it.
    TTarnHingeJoint& hinge = Attach<TTarnHingeJoint>(door);
    // The door is 2 wide and centred at X = 1, so -1 in its own space is its edge, at the world's
    // origin where the frame stands.
    hinge.SetAnchor({-1, 0, 0});
    hinge.SetConnected(frame.Parent());
    EXPECT_FALSE(hinge.PhysicsJoint());
    TTarnRigidBody& body = Attach<TTarnRigidBody>(door);
    ASSERT_TRUE(hinge.PhysicsJoint());
    body.SetGravity(false);

    hinge.SetMinAngle(-0.25f);
    hinge.SetMaxAngle(std::numbers::pi_v<float> / 4);
    hinge.SetAngleLimits(true);
    // The torque is added anew before each step, for two seconds in all, long enough to leave the
    // door pressed against a limit.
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
    // Any spin left over would go on changing the yaw while the new axis is tested. Two steps are
    // run because transforms trail the bodies, so the yaw read next is that of the door at rest.
    body.SetAngularVelocity({});
    body.SetLinearVelocity({});
    Run(2);
    const float yaw = Yaw(door);
    hinge.SetAxis({0, 0, 1});
    EXPECT_EQ(hinge.PhysicsJoint(), joint);
    for (int i = 0; i < 30; ++i) {
        // The hinge's new axis lies in the door's own space and the door is already turned, so the
        // torque has to be taken from there to world space.
        body.AddTorque(door.LocalToWorldDirection({0, 0, 0.5f}));
        Run(1);
    }
    EXPECT_NEAR(Yaw(door), yaw, 0.02);
    EXPECT_GT(door.Transform().MultDirection({1, 0, 0}).Y, 0.05f);

    hinge.SetConnected(nullptr);
    EXPECT_FALSE(hinge.PhysicsJoint());
}

TEST_F(Joint, HingeSwingsAPendulumAtItsPeriod)
{
    TTarnRigidBody& pivot = Hook({0, 0, 0});
    // A small ball a metre below the pivot, let go 0.2 to the side.
    const float length = 1;
    const float radius = 0.1f;
    const float amplitude = std::asin(0.2f / length);
    TTarnRigidBody& bob = Ball({0.2f, -std::cos(amplitude) * length, 0}, radius);
    TTarnHingeJoint& hinge = Attach<TTarnHingeJoint>(*bob.Parent());
    // The bob is not rotated, so minus its position is the origin as seen from it, where the pivot
    // is.
    hinge.SetAnchor(-bob.Parent()->Translation());
    hinge.SetAxis({0, 0, 1});
    hinge.SetConnected(pivot.Parent());

    std::vector<int> crossings;
    for (int step = 0; step < 600; ++step) {
        const float before = bob.Parent()->Translation().X;
        Run(1);
        // A change of sign in X marks a pass through the lowest point, which happens twice in a
        // full swing.
        if ((before > 0) != (bob.Parent()->Translation().X > 0))
            crossings.push_back(step);
    }
    // Slow as it is at the ends of its swing, it never falls asleep there.
    ASSERT_GE(crossings.size(), 9u);
    // N crossings span N - 1 half swings, so their mean length is doubled: 10 crossings over 9
    // seconds would make a period of 2.
    const float period = 2.f * (crossings.back() - crossings.front()) / (crossings.size() - 1) * Step;
    const float inertia = length * length + 0.4f * radius * radius;
    // This is the period of a solid ball on an arm, not of a point: its own inertia makes 1 into
    // 1.004. The last factor is the first correction for a wide swing, about 1.0025 here. Together
    // they give some 2.015 seconds.
    const float expected = 2 * Pi * std::sqrt(inertia / (9.81f * length)) * (1 + amplitude * amplitude / 16);
    EXPECT_NEAR(period, expected, 0.02f * expected);
    EXPECT_NEAR(PointsDistance(bob.Parent()->Translation(), {0, 0, 0}), length, 0.01);
}

TEST_F(Joint, WaitsForTheConnectedBody)
{
    TTarnRigidBody& ball = Ball({0, 0, 0});
    TBoxed& other = Put({0, 2, 0});
    TTarnBallJoint& joint = Attach<TTarnBallJoint>(*ball.Parent());
    // The other transform has neither collider nor body yet, so the connection is kept but no
    // engine joint can be made.
    joint.SetConnected(&other);
    EXPECT_FALSE(joint.PhysicsJoint());
    Attach<TTarnSphereCollider>(other);
    TTarnRigidBody& otherBody = Attach<TTarnRigidBody>(other);
    EXPECT_TRUE(joint.PhysicsJoint());

    other.RemoveBehavior(otherBody);
    EXPECT_FALSE(joint.PhysicsJoint());
    EXPECT_ERROR(joint.SetConnected(ball.Parent()), EConnectedSameAsParent, "Can't set Connected to behavior Parent.");
    // The joint is connected to this very transform, so adding it here would tie a body to itself.
    // The call is refused, and the connection is gone afterwards.
    EXPECT_ERROR(other.AddBehavior(joint), EError, "Connected is the same as Parent");
    EXPECT_FALSE(joint.Connected());
}

TEST_F(Joint, DistanceSpringsAtItsFrequency)
{
    struct TCase {
        float Frequency;
        float DampingRatio;
    };
    // At 60 steps a second, a spring of 30 Hz has just two steps for a cycle. Those cases test
    // only that the motion stays bounded and damps; a period can't be measured from so few points.
    for (const TCase spring : {TCase{1, 0}, TCase{2, 0}, TCase{2, 1}, TCase{30, 0}, TCase{30, 1}}) {
        SCOPED_TRACE(testing::Message() << spring.Frequency << " Hz, damping ratio " << spring.DampingRatio);
        TTarnRigidBody& hook = Hook({0, 0, 0});
        TTarnRigidBody& ball = Ball({2, 0, 0}, 0.2f);
        ball.SetGravity(false);
        TTarnDistanceJoint& joint = Attach<TTarnDistanceJoint>(*ball.Parent());
        // No length is set: the joint takes the 2 that lie between the bodies as it is connected.
        // Stretch is therefore counted from 2 below.
        joint.SetConnected(hook.Parent());
        joint.SetFrequencyHz(spring.Frequency);
        joint.SetDampingRatio(spring.DampingRatio);
        // Let go 0.5 beyond its length.
        ball.Parent()->SetTranslation({2.5f, 0, 0});

        std::vector<int> crossings;
        float farthest = 0;
        float shortest = 0;
        for (int step = 0; step < 180; ++step) {
            const float before = Distance(ball, hook) - 2;
            Run(1);
            const float stretch = Distance(ball, hook) - 2;
            farthest = std::max(farthest, std::abs(stretch));
            shortest = std::min(shortest, stretch);
            if ((before > 0) != (stretch > 0))
                crossings.push_back(step);
        }
        // However stiff against the step, it never swings wider than it was let go.
        EXPECT_LE(farthest, 0.5f + 1e-3);
        if (spring.DampingRatio == 0 && spring.Frequency < 10) {
            ASSERT_GE(crossings.size(), 4u);
            const float period = 2.f * (crossings.back() - crossings.front()) / (crossings.size() - 1) * Step;
            EXPECT_NEAR(period, 1 / spring.Frequency, 0.03 / spring.Frequency);
        } else if (spring.DampingRatio == 1) {
            // Critically damped, it comes back without overshooting.
            EXPECT_GT(shortest, -0.01f);
            EXPECT_NEAR(Distance(ball, hook), 2, 0.01);
        }
        // Each case starts again at the same places, so the bodies of the last one must be gone
        // first.
        ball.Parent()->Free();
        hook.Parent()->Free();
    }

    // Rigid, it keeps the length it has, as the ball swings round.
    TTarnRigidBody& hook = Hook({0, 0, 0});
    TTarnRigidBody& ball = Ball({2.5f, 0, 0}, 0.2f);
    ball.SetGravity(false);
    TTarnDistanceJoint& joint = Attach<TTarnDistanceJoint>(*ball.Parent());
    joint.SetConnected(hook.Parent());
    ball.SetLinearVelocity({0, 3, 0});
    Run(20);
    // At speed 3 the ball covers an arc of about 1 in a third of a second. Without this check a
    // ball that never moved would pass the next one.
    EXPECT_GT(PointsDistance(ball.Parent()->Translation(), {2.5f, 0, 0}), 0.1f);
    EXPECT_NEAR(Distance(ball, hook), 2.5f, 0.01);
}

TEST_F(Joint, GrabPullsTowardsItsTarget)
{
    TTarnRigidBody& ball = Ball({0, 0, 0});
    TTarnGrabJoint& grab = Attach<TTarnGrabJoint>(*ball.Parent());
    // With no limit set, the force limit reads as the largest float.
    EXPECT_EQ(grab.MaxForceNonZero(), std::numeric_limits<float>::max());
    grab.SetTargetWorld({0, 3, 0});
    Run(120);
    EXPECT_THAT(ball.Parent()->Translation(), IsNear(Vector3(0, 3, 0), 0.05));

    // As stiff as the steps are frequent, it still holds the ball steady, and follows the target.
    grab.SetFrequencyHz(60);
    grab.SetTargetWorld({1, 3, 0});
    Run(60);
    EXPECT_THAT(ball.Parent()->Translation(), IsNear(Vector3(1, 3, 0), 0.05));
    EXPECT_LT(ball.LinearVelocity().Length(), 0.05f);

    // Too weak to hold the ball up.
    grab.SetMaxForce(ball.PhysicsBody()->Mass() * 5);
    Run(60);
    EXPECT_LT(ball.Parent()->Translation().Y, 1);
}

} // namespace
} // namespace tarn
