/*
 * Drives rigid bodies through the fixture's world and checks motion, contacts, sleep, layers,
 * triggers, casts, mass and bounces. A test builds transforms with colliders and bodies, advances
 * time with Run in steps of 1/60 second, and reads the result from the transform, the component or
 * the engine body behind it. These three need not agree at once: setters may reach the engine body
 * immediately, while the transform shows a dynamic body one step late. Expected numbers come from
 * plain mechanics with a gravity of 9.81, and tolerances leave room for stepping.
 */
#include "PhysicsFixture.h"
#include "transform/design/TransformReference.h"

namespace tarn {
namespace {

using RigidBody = TPhysicsTest;

TEST_F(RigidBody, FallsFreelyAndComesToRestOnAFloor)
{
    TTarnRigidBody& ball = Ball({0, 10, 0});
    Run(60);
    // Integrated in steps, a fall of a second is near g / 2.
    EXPECT_THAT(ball.LinearVelocity(), IsNear(Vector3(0, -9.81f, 0), 0.01));
    EXPECT_NEAR(ball.Parent()->Translation().Y, 10 - 9.81f / 2, 0.1);

    TTarnRigidBody& resting = Ball({2, 2, 0});
    Floor();
    Run(180);
    EXPECT_NEAR(resting.Parent()->Translation().Y, 0.5f, 0.02);
}

TEST_F(RigidBody, StacksBoxesThatSettleAndSleep)
{
    Floor();
    std::vector<TTarnRigidBody*> boxes;
    for (int i = 0; i < 5; ++i) {
        // The boxes start 0.01 apart, so the stack has to close up: the top one goes from 4.54 to
        // about 4.5.
        TBoxed& box = Put({0, 0.5f + i * 1.01f, 0});
        Attach<TTarnBoxCollider>(box).SetSize({1, 1, 1});
        boxes.push_back(&Attach<TTarnRigidBody>(box));
    }
    Run(5 * 60);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const TTarnTransform& box = *boxes[i]->Parent();
        EXPECT_THAT(box.Translation(), IsNear(Vector3(0, 0.5f + i, 0), 0.02));
        // Both axes are checked, so a box that has tipped or turned on the spot fails even if its
        // centre is in place.
        EXPECT_THAT(box.Transform().MultDirection({1, 0, 0}), IsNear(Vector3(1, 0, 0), 0.01));
        EXPECT_THAT(box.Transform().MultDirection({0, 1, 0}), IsNear(Vector3(0, 1, 0), 0.01));
        EXPECT_FALSE(boxes[i]->Awake());
    }
}

TEST_F(RigidBody, ReportsEnterThenStaysThenExit)
{
    TTarnRigidBody& ball = Ball({0, 1, 0});
    Floor();
    TCollisionLog log;
    log.Listen(ball);

    Run(120);
    ASSERT_FALSE(log.Events.empty());
    // The contact lasts for many steps but is entered once; the later steps report it as a stay.
    EXPECT_EQ(log.Count("enter"), 1);
    EXPECT_EQ(log.Events.front(), "enter");
    EXPECT_EQ(log.Events.back(), "stay");
    EXPECT_EQ(log.Senders.front(), ball.Parent());
    EXPECT_EQ(ball.GetCollidingTransforms().size(), 1u);

    // Thrown up at 20, the ball rises about 3 in ten steps and so clears the floor, which must end
    // the contact exactly once.
    ball.SetLinearVelocity({0, 20, 0});
    Run(10);
    EXPECT_EQ(log.Events.back(), "exit");
    EXPECT_EQ(log.Count("exit"), 1);
    EXPECT_TRUE(ball.GetCollidingTransforms().empty());
}

TEST_F(RigidBody, LetsAnEventFreeTheBodies)
{
    TTarnRigidBody& floor = Floor();
    TTarnRigidBody& first = Ball({0, 0.5f, 0});
    TTarnRigidBody& second = Ball({2, 0.5f, 0});
    TCollisionLog floorLog;
    floorLog.Listen(floor);
    // The logs free bodies from inside the events in two ways: this one frees a body that may be
    // the other side of the contact being reported, while the second log frees the very body that
    // reports. Each does so once, as the log clears its pointer before it calls Free.
    floorLog.FreeOnEnter = first.Parent();
    TCollisionLog secondLog;
    secondLog.Listen(second);
    secondLog.FreeOnEnter = second.Parent();

    Run(10);
    // The floor must still hear of both balls, though bodies are freed while the events are being
    // handed out.
    EXPECT_EQ(floorLog.Count("enter"), 2);
    EXPECT_EQ(secondLog.Count("enter"), 1);
    // Only the floor is left in the engine, and it must not keep the freed transforms among those
    // it touches.
    EXPECT_EQ(Engine().Bodies().size(), 1u);
    EXPECT_TRUE(floor.GetCollidingTransforms().empty());
}

TEST_F(RigidBody, LayersCollideOnlyWhereTheMatrixSays)
{
    TTarnRigidBody& ball = Ball({0, 1, 0});
    ball.SetLayer(1);
    TTarnRigidBody& floor = Floor();
    Run(60);
    // The floor stays on its default layer, 0, which by default does not collide with layer 1. The
    // ball drops through it, to about -3.9 after a second.
    EXPECT_LT(ball.Parent()->Translation().Y, -1);

    Root.PhysicsProperties().LayerCollisions().SetCollides(0, 1, true);
    // The ball is far below the floor and falling fast, so both its place and its speed are reset
    // before the next trial.
    ball.Parent()->SetTranslation({0, 1, 0});
    ball.SetLinearVelocity({0, 0, 0});
    Run(240);
    EXPECT_NEAR(ball.Parent()->Translation().Y, 0.5f, 0.02);
    // The next part is about waking, so it means something only if the ball really sleeps here.
    ASSERT_FALSE(ball.Awake());

    // Asleep on the floor, the ball falls once the two layers part, and once the floor goes.
    Root.PhysicsProperties().LayerCollisions().SetCollides(1, 0, false);
    // The pair was joined as (0, 1) and is parted as (1, 0): the order of the two layers doesn't
    // matter.
    Run(30);
    EXPECT_LT(ball.Parent()->Translation().Y, 0);

    Root.PhysicsProperties().LayerCollisions().SetCollides(1, 0, true);
    ball.Parent()->SetTranslation({0, 0.5f, 0});
    ball.SetLinearVelocity({0, 0, 0});
    Run(240);
    ASSERT_FALSE(ball.Awake());
    floor.SetExists(false);
    Run(30);
    EXPECT_LT(ball.Parent()->Translation().Y, 0);
}

TEST_F(RigidBody, TriggersMeetWithoutPushing)
{
    TTarnRigidBody& ball = Ball({0, 1, 0});
    ball.SetTrigger(true);
    Floor();
    Run(30);
    // After half a second the centre is about 0.2 below the floor, so the ball of radius 0.5 still
    // meets it. Contact is reported although nothing holds the ball up.
    EXPECT_EQ(ball.GetCollidingTransforms().size(), 1u);
    Run(60);
    EXPECT_LT(ball.Parent()->Translation().Y, -1);

    // A ball falls through a static trigger as if it were not there, which hears it come and go.
    TBoxed& zone = Put({10, 10, 0});
    Attach<TTarnBoxCollider>(zone).SetSize({4, 1, 4});
    TTarnRigidBody& trigger = Attach<TTarnRigidBody>(zone);
    trigger.SetDynamic(false);
    trigger.SetTrigger(true);
    TCollisionLog log;
    log.Listen(trigger);
    TTarnRigidBody& falling = Ball({10, 12, 0}, 0.2f);
    Run(60);
    EXPECT_THAT(falling.LinearVelocity(), IsNear(Vector3(0, -9.81f, 0), 0.01));
    EXPECT_EQ(log.Count("enter"), 1);
    // The zone reaches from 9.5 to 10.5, so a ball of radius 0.2 touches it while its centre falls
    // from 10.7 to 9.3. That takes about 0.23 seconds, or some 13 steps, enough for more than 5
    // stays.
    EXPECT_GT(log.Count("stay"), 5);
    EXPECT_EQ(log.Count("exit"), 1);
}

TEST_F(RigidBody, FallsAsleepAtRestAndWakesForAForce)
{
    TTarnRigidBody& ball = Ball({0, 0.5f, 0});
    Floor();
    Run(60 * 4);
    EXPECT_FALSE(ball.Awake());

    ball.AddForce({0, 1000, 0}, false);
    // The ball must be awake as soon as the force is added, before any step has run, or the step
    // might pass it over as a sleeper.
    EXPECT_TRUE(ball.Awake());
    Run(1);
    EXPECT_GT(ball.LinearVelocity().Y, 1);
}

TEST_F(RigidBody, LocksAxesAndLimitsSpeedPerStep)
{
    TTarnRigidBody& ball = Ball({0, 10, 0});
    ball.SetGravity(false);
    ball.SetLockTranslation(T3DCoords().set(1));
    ball.SetLinearVelocity({1, 2, 3});
    // Index 1 is the Y axis. The engine body drops the locked part at once, while the component
    // gives back the speed as it was set until a step has run.
    EXPECT_THAT(ball.PhysicsBody()->LinearVelocity(), IsNear(Vector3(1, 0, 3)));
    EXPECT_EQ(ball.LinearVelocity(), Vector3(1, 2, 3));
    Run(1);
    EXPECT_THAT(ball.LinearVelocity(), IsNear(Vector3(1, 0, 3)));

    ball.SetMaxLinearVelocity(120);
    // The component's limit is per second and the engine's is per step: 120 / 60 = 2.
    EXPECT_FLOAT_EQ(ball.PhysicsBody()->MaxLinearVelocity, 2);
    ball.SetMaxLinearVelocity(0.6f);
    Run(1);
    EXPECT_NEAR(ball.LinearVelocity().Length(), 0.6f, 1e-4);
}

TEST_F(RigidBody, ContinuousDetectionStopsFastBodies)
{
    TBoxed& wall = Put({0, 0, 0});
    Attach<TTarnBoxCollider>(wall).SetSize({0.1f, 10, 10});
    Attach<TTarnRigidBody>(wall).SetDynamic(false);

    for (const auto detection : {TCollisionDetection::cdDiscrete, TCollisionDetection::cdContinuous}) {
        TTarnRigidBody& bullet = Ball({-2, 0, 0}, 0.1f);
        bullet.SetGravity(false);
        bullet.SetCollisionDetection(detection);
        // At 200 the ball moves about 3.3 in a step, from -2 to 1.3, and so leaps a wall 0.1
        // thick. Discrete detection looks only at where steps end and misses it; continuous
        // detection must stop the ball on the near side.
        bullet.SetLinearVelocity({200, 0, 0});
        Run(5);
        EXPECT_EQ(bullet.Parent()->Translation().X < 0, detection == TCollisionDetection::cdContinuous);
        bullet.Parent()->Free();
    }
}

TEST_F(RigidBody, ProgramMovesStaticBodiesAndSimulationMovesDynamicOnes)
{
    TTarnRigidBody& floor = Floor();
    TTarnRigidBody& ball = Ball({5, 10, 0});
    floor.Parent()->SetTranslation({5, 2, 0});
    // No step has run since the floor was moved, so the cast must find it at its new place right
    // away.
    const std::optional<TRayCastResult> hit = Root.PhysicsRayCast({{5, 5, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Transform, floor.Parent());

    ball.Parent()->SetTranslation({5, 20, 0});
    // The transform shows the body between the last two steps.
    Run(2);
    // What is shown is the state after the first of the two steps, when the ball has fallen 9.81 /
    // 3600, or about 0.003.
    EXPECT_NEAR(ball.Parent()->Translation().Y, 20, 0.01);
    EXPECT_LT(ball.Parent()->Translation().Y, 20);
}

TEST_F(RigidBody, ShowsBodiesBetweenTheLastTwoSteps)
{
    TTarnRigidBody& ball = Ball({0, 0, 0});
    ball.SetGravity(false);
    ball.SetLinearVelocity({6, 0, 0});
    Run(1);
    EXPECT_NEAR(ball.Parent()->Translation().X, 0, 1e-4);
    // Two and a half steps of time have now passed. Shown one step late, the ball is where it was
    // at 1.5 steps: 6 * 1.5 / 60 = 0.15.
    Root.UpdateIncreaseTime(Step * 1.5f);
    EXPECT_NEAR(ball.Parent()->Translation().X, 6 * Step * 1.5f, 1e-4);

    // Paused, the world neither steps nor moves its bodies.
    const TScopedValue paused(TarnApplicationMode, TTarnApplicationMode::appSimulationPaused);
    Root.UpdateIncreaseTime(1);
    EXPECT_NEAR(ball.Parent()->Translation().X, 6 * Step * 1.5f, 1e-4);
}

TEST_F(RigidBody, CastsSeeColliders)
{
    TBoxed& transform = Put({});
    Attach<TTarnBoxCollider>(transform).SetSize({2, 2, 2});
    TTarnRigidBody& box = Attach<TTarnRigidBody>(transform);
    box.SetDynamic(false);

    const TPhysicsCast down{{0, 5, 0}, {0, -1, 0}};
    std::optional<TRayCastResult> hit = Root.PhysicsRayCast(down);
    ASSERT_TRUE(hit);
    // The box is 2 high, so its top is at 1, and the ray from 5 travels 4.
    EXPECT_NEAR(hit->Distance, 4, 1e-4);
    EXPECT_THAT(hit->Normal, IsNear(Vector3(0, 1, 0)));
    EXPECT_EQ(hit->Transform, &transform);

    TPhysicsCast ignoring = down;
    ignoring.IgnoreBody = &box;
    EXPECT_FALSE(Root.PhysicsRayCast(ignoring));
    // A cast made through the body leaves out that body itself, even when it starts inside it.
    EXPECT_FALSE(box.PhysicsRayCast({0, 0, 0}, {0, -1, 0}));
    EXPECT_TRUE(Root.PhysicsRayCast(down));

    TPhysicsCast otherLayer = down;
    otherLayer.CollisionLayers = TPhysicsLayers().set(3);
    EXPECT_FALSE(Root.PhysicsRayCast(otherLayer));
    // The ray ends at 3.9, just short of the top at 4.
    EXPECT_FALSE(Root.PhysicsRayCast({{0, 5, 0}, {0, -1, 0}, 3.9f}));

    hit = Root.PhysicsSphereCast(down, 0.5f);
    ASSERT_TRUE(hit);
    // The distance is that travelled by the sphere's centre, which stops a radius of 0.5 above the
    // top.
    EXPECT_NEAR(hit->Distance, 3.5f, 1e-3);

    box.SetExists(false);
    EXPECT_FALSE(Root.PhysicsRayCast(down));
}

TEST_F(RigidBody, WeighsByDensityUnlessTheMassIsGiven)
{
    TTarnRigidBody& ball = Ball({}, 1);
    TTarnCollider& collider = *ball.Collider();
    // This is the volume of a ball of radius 1, and also its mass, as the default density is 1.
    const float volume = 4 * Pi / 3;
    EXPECT_NEAR(ball.PhysicsBody()->Mass(), volume, 1e-4);
    collider.SetDensity(2);
    EXPECT_NEAR(ball.PhysicsBody()->Mass(), 2 * volume, 1e-4);
    // A given mass overrules the density, which is still 2 and would make about 8.4.
    collider.SetMass(5);
    EXPECT_FLOAT_EQ(ball.PhysicsBody()->Mass(), 5);

    ball.SetDynamic(false);
    EXPECT_EQ(ball.PhysicsBody()->Mass(), 0);
}

TEST_F(RigidBody, AnimatedBodiesPushAndAreNotPushed)
{
    TBoxed& paddle = Put({0, 0.5f, 0});
    Attach<TTarnBoxCollider>(paddle).SetSize({1, 1, 1});
    TTarnRigidBody& pusher = Attach<TTarnRigidBody>(paddle);
    pusher.SetDynamic(false);
    pusher.SetAnimated(true);
    EXPECT_EQ(pusher.PhysicsBody()->RigidBodyType(), TPhysicsBodyType::Kinematic);
    TTarnRigidBody& ball = Ball({1.5f, 0.5f, 0});
    ball.SetGravity(false);

    for (int i = 0; i < 30; ++i) {
        // A shift of 0.05 in each step is a speed of 3. The paddle's front, at 0.5, reaches the
        // ball's near side, at 1, after about ten steps and pushes it from there.
        paddle.Translate({0.05f, 0, 0});
        Run(1);
    }
    EXPECT_NEAR(paddle.Translation().X, 1.5f, 1e-4);
    EXPECT_GT(ball.Parent()->Translation().X, 2);
    // Hit at the paddle's speed, the ball goes on once the paddle stops.
    EXPECT_GT(ball.LinearVelocity().X, 2);
    const float hit = ball.Parent()->Translation().X;
    Run(30);
    EXPECT_GT(ball.Parent()->Translation().X, hit + 1);

    // Where an animated body starts is no move: what lies on it stays.
    TBoxed& platform = Put({10, 5, 0});
    Attach<TTarnBoxCollider>(platform).SetSize({1, 1, 1});
    TTarnRigidBody& lift = Attach<TTarnRigidBody>(platform);
    lift.SetDynamic(false);
    lift.SetAnimated(true);
    TTarnRigidBody& load = Ball({10, 6, 0});
    Run(30);
    EXPECT_NEAR(load.Parent()->Translation().Y, 6, 0.02);
}

TEST_F(RigidBody, CastsFromABodyInTheSpaceOfItsParent)
{
    TBoxed& group = Put({10, 0, 0});
    // The casts below are given and answered in the group's space, where one unit is two in the
    // world. The lower box has its top at -4 in the world, which is -2 here, so the expected
    // distance is 2 and not 4.
    group.SetScale({2, 2, 2});
    TBoxed& caster = Put({}, {}, &group);
    Attach<TTarnSphereCollider>(caster).SetRadius(0.5f);
    TTarnRigidBody& body = Attach<TTarnRigidBody>(caster);
    body.SetDynamic(false);
    TBoxed& below = Put({0, -3, 0}, {}, &group);
    Attach<TTarnBoxCollider>(below).SetSize({2, 2, 2});
    Attach<TTarnRigidBody>(below).SetDynamic(false);

    std::optional<TRayCastResult> hit = body.PhysicsRayCast({0, 0, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Transform, &below);
    EXPECT_NEAR(hit->Distance, 2, 1e-3);
    EXPECT_THAT(hit->Point, IsNear(Vector3(0, -2, 0), 1e-3));
    EXPECT_THAT(hit->Normal, IsNear(Vector3(0, 1, 0), 1e-4));
    // The greatest distance is in the same units, so 1.9 stops just short of 2.
    EXPECT_FALSE(body.PhysicsRayCast({0, 0, 0}, {0, -1, 0}, 1.9f));

    hit = body.PhysicsSphereCast({0, 0, 0}, 0.5f, {0, -1, 0});
    ASSERT_TRUE(hit);
    // The radius scales as well: 2 less 0.5 is 1.5 in the group's units.
    EXPECT_NEAR(hit->Distance, 1.5f, 1e-2);
}

TEST_F(RigidBody, BouncesByTheRestitutionOfBoth)
{
    for (const float floorRestitution : {1.f, 0.f}) {
        TTarnRigidBody& floor = Floor();
        floor.Collider()->SetRestitution(floorRestitution);
        TTarnRigidBody& ball = Ball({0, 2, 0});
        ball.Collider()->SetRestitution(0.8f);
        float highest = 0;
        // The ball lands after about 33 steps. Heights are recorded only after 45, or the start at
        // 2 would count as the highest point.
        Run(45);
        for (int i = 0; i < 60; ++i) {
            Run(1);
            highest = std::max(highest, ball.Parent()->Translation().Y);
        }
        // Against a floor of 0 the ball's own 0.8 must not show. Were the two averaged to 0.4, the
        // bounce would reach about 0.74, so the bound of 0.55 tells that case from a dead stop
        // near 0.5.
        if (floorRestitution > 0)
            EXPECT_GT(highest, 1);
        else
            EXPECT_LT(highest, 0.55f);
        floor.Parent()->Free();
        ball.Parent()->Free();
    }
}

TEST_F(RigidBody, WarnsOnceOfAReferencedBody)
{
    TTarnRigidBody& ball = Ball({0, 5, 0});
    auto& reference = Root.Create<TTarnTransformReference>();
    Root.Add(reference);
    reference.SetReference(ball.Parent());
    Run(3);
    // Several updates have run, but the list must hold exactly one text: the warning is not
    // repeated with each of them.
    EXPECT_THAT(Warnings.Take(), testing::ElementsAre(testing::HasSubstr("cannot work reliably")));
}

TEST_F(RigidBody, WaitsForACollider)
{
    TBoxed& transform = Put({0, 3, 0});
    TTarnRigidBody& body = Attach<TTarnRigidBody>(transform);
    EXPECT_EQ(body.State(), TTarnRigidBody::TState::stateMissingCollider);
    // Adding the collider is enough to complete the waiting body, which need not be added again.
    Attach<TTarnSphereCollider>(transform);
    EXPECT_TRUE(body.IsInitialized());

    // A change of kind after the body is set up must reach the engine body and leave the component
    // initialized.
    body.SetDynamic(false);
    EXPECT_EQ(body.PhysicsBody()->RigidBodyType(), TPhysicsBodyType::Static);
    EXPECT_TRUE(body.IsInitialized());
}

TEST_F(RigidBody, RefusesTheRootAndWarnsOfForcesTooEarly)
{
    TTarnRigidBody& rootBody = Root.Create<TTarnRigidBody>();
    EXPECT_ERROR(Root.AddBehavior(rootBody), EMultipleReferencesInWorld, "It is the root transformation");

    TTarnRigidBody loose;
    // This body was never added to a transform, so there is nothing to push: the call gives a
    // warning and no error.
    loose.AddForce({1, 0, 0}, false);
    EXPECT_THAT(Warnings.Take(), testing::ElementsAre("Attempting to add force before physics engine initialization."));

    TTarnRigidBody& ball = Ball({});
    ball.Parent()->SetExists(false);
    ball.AddForce({1, 0, 0}, false);
    // A body whose transform doesn't exist for now gets no such warning. Take has emptied the list
    // above, so any text here would be new.
    EXPECT_TRUE(Warnings.Texts().empty());
}

} // namespace
} // namespace tarn
