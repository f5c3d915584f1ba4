#include "TestWorld.h"
#include "base/Guards.h"

namespace tarn {
namespace {

struct TCountingEngine : TAbstractPhysicsWorld {
    float Frequency = 0;
    TVector3 Gravity;
    int Steps = 0;
    // Real interpolation values lie between 0 and 1, so -1 shows that none has arrived yet.
    float Alpha = -1;
    int LayerUpdates = 0;

    void SetFrequency(float frequency) override { Frequency = frequency; }
    void SetRK4Integration(bool, bool) override {}
    void SetContinuousMode(TContinuousMode) override {}
    void SetContinuousAgainstDynamics(bool) override {}
    void SetGravity(const TVector3& acceleration) override { Gravity = acceleration; }
    void UpdateLayers() override { ++LayerUpdates; }
    void ReleaseBodies() override {}
    void StoreWorldTransforms() override {}
    void Step(float) override { ++Steps; }
    void InterpolateWorldTransforms(float alpha) override { Alpha = alpha; }
    std::optional<TRayCastResult> RayCast(const TPhysicsCast&) override { return {}; }
    std::optional<TRayCastResult> SphereCast(const TPhysicsCast&, float) override { return {}; }

    static std::unique_ptr<TAbstractPhysicsWorld> Make() { return std::make_unique<TCountingEngine>(); }
};

struct Physics : TWorldTest {
    TScopedValue<decltype(PhysicsWorldFactory)> Factory{PhysicsWorldFactory, TCountingEngine::Make};
    // The factory member has to be declared before this one, since members are initialized in that
    // order and this call already uses the factory. That also makes the cast valid.
    TCountingEngine& Engine = static_cast<TCountingEngine&>(Root.InitializePhysicsEngine());

    int StepsIn(float seconds)
    {
        Root.UpdateIncreaseTime(seconds);
        // Resetting the count makes each result cover a single update.
        return std::exchange(Engine.Steps, 0);
    }
};

TEST_F(Physics, StepsAtAFixedRateAndDropsABacklog)
{
    // The first update takes no step, however much time it reports.
    EXPECT_EQ(StepsIn(1), 0);
    EXPECT_EQ(Engine.Gravity, Vector3(0, -9.81f, 0));

    // At 60 steps per second 0.04 makes 2.4 steps: two are taken and 0.4 is left over for
    // interpolation.
    EXPECT_EQ(StepsIn(0.04f), 2);
    EXPECT_NEAR(Engine.Alpha, 0.4, 1e-4);
    // One second would need 60 steps, but the limit allows 5. The rest is dropped while the
    // fraction 0.4 is kept.
    EXPECT_EQ(StepsIn(1), 5);
    EXPECT_NEAR(Engine.Alpha, 0.4, 1e-4);

    // Zero lifts the limit.
    Root.PhysicsProperties().MaxPhysicsTicksPerUpdate = 0;
    EXPECT_EQ(StepsIn(1), 60);

    const TScopedValue paused(TarnApplicationMode, TTarnApplicationMode::appSimulationPaused);
    EXPECT_EQ(StepsIn(1), 0);
}

TEST_F(Physics, SettingsReachTheEngine)
{
    TPhysicsProperties& properties = Root.PhysicsProperties();
    EXPECT_EQ(Engine.Frequency, 60);
    properties.SetFrequency(30);
    // A negative frequency is refused with a warning and leaves the 30 in place.
    properties.SetFrequency(-1);
    EXPECT_EQ(Engine.Frequency, 30);
    EXPECT_EQ(Warnings.Texts().size(), 1u);

    properties.LayerCollisions().SetCollides(3, 7, true);
    EXPECT_TRUE(properties.LayerCollisions().Collides(7, 3));
    // One change sets both directions but notifies the engine once.
    EXPECT_EQ(Engine.LayerUpdates, 1);
}

} // namespace
} // namespace tarn
