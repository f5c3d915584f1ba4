/*
 * Keeps the physics settings of a world and forwards changes to the engine that the owning root
 * transform may hold. The setters store the value first, so a setting made before there is an
 * engine is not lost: ApplyTo hands it to a new engine later. The engine is looked up again for
 * each change and never cached here.
 */
#include "transform/physics/PhysicsProperties.h"

#include "base/Log.h"
#include "base/component/Property.h"
#include "transform/AbstractRootTransform.h"

namespace tarn {

// GravityStrength and MaxPhysicsTicksPerUpdate are bound as plain fields, while the other simple
// properties name a setter that also reaches the engine. The defaults given here equal the initial
// values in the class, so change both together.
const TComponentClass& TPhysicsProperties::StaticClass()
{
    using T = TPhysicsProperties;
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::AngularVelocityRK4Integration, &T::SetAngularVelocityRK4Integration>(
            "AngularVelocityRK4Integration")
            .WithDefault(false),
        Property<&T::LinearVelocityRK4Integration, &T::SetLinearVelocityRK4Integration>("LinearVelocityRK4Integration")
            .WithDefault(false),
        Property<&T::Frequency, &T::SetFrequency>("Frequency").WithDefault(DefaultFrequency),
        Property<&T::GravityStrength>("GravityStrength").WithDefault(DefaultGravityStrength),
        Property<&T::MaxPhysicsTicksPerUpdate>("MaxPhysicsTicksPerUpdate").WithDefault(DefaultMaxPhysicsTicksPerUpdate),
        Property<&T::ContinuousCollisionDetection, &T::SetContinuousCollisionDetection>("ContinuousCollisionDetection")
            .WithDefault(true),
        SubComponentProperty<&T::LayerCollisions>("LayerCollisions"),
        SubComponentProperty<&T::LayerNames>("LayerNames"),
    });
    return description;
}

// Both parts are held as references and have to be created here, under the same names that
// StaticClass lists.
TPhysicsProperties::TPhysicsProperties()
    : FLayerCollisions(CreateSubComponent<TTarnLayerCollisions>("LayerCollisions")),
      FLayerNames(CreateSubComponent<TTarnLayerNames>("LayerNames"))
{
    FLayerCollisions.OnChange = Bind<&TPhysicsProperties::LayersChanged>(this);
}

void TPhysicsProperties::SetFrequency(float frequency)
{
    // The test is negated so that NaN is refused too: it fails every comparison, and "frequency <=
    // 0" would let it through. PhysicsTimeStep divides by the stored value, so zero must never get
    // in.
    if (!(frequency > 0 && std::isfinite(frequency)))
        return WritelnWarning("Physics", "Frequency must be positive, ignoring {}", frequency);

    // The exchange yields the old value. Going from 60 to 120 tells the engine, and setting 120
    // again does not.
    if (std::exchange(FFrequency, frequency) != frequency && Engine())
        Engine()->SetFrequency(frequency);
}

void TPhysicsProperties::SetContinuousCollisionDetection(bool enabled)
{
    if (std::exchange(FContinuousCollisionDetection, enabled) != enabled && Engine())
        Engine()->SetContinuousMode(enabled ? TContinuousMode::kcmTimeOfImpactSubSteps : TContinuousMode::kcmNone);
}

void TPhysicsProperties::SetLinearVelocityRK4Integration(bool enabled)
{
    FLinearVelocityRK4Integration = enabled;
    IntegrationChanged();
}

void TPhysicsProperties::SetAngularVelocityRK4Integration(bool enabled)
{
    FAngularVelocityRK4Integration = enabled;
    IntegrationChanged();
}

void TPhysicsProperties::ApplyTo(TAbstractPhysicsWorld& engine) const
{
    using enum TContinuousMode;
    // A new engine has seen none of the setter calls, so the values are sent without comparing
    // them to anything.
    engine.SetFrequency(FFrequency);
    engine.SetRK4Integration(FLinearVelocityRK4Integration, FAngularVelocityRK4Integration);
    engine.SetContinuousMode(FContinuousCollisionDetection ? kcmMotionClamping : kcmNone);
    engine.SetContinuousAgainstDynamics(FContinuousCollisionDetection);
}

TAbstractPhysicsWorld* TPhysicsProperties::Engine() const
{
    // The result is null when there is no owner, when the owner is not a root transform, or when
    // the root has no engine.
    const auto* root = dynamic_cast<const TTarnAbstractRootTransform*>(Owner());
    return root ? root->PhysicsEngine() : nullptr;
}

void TPhysicsProperties::IntegrationChanged()
{
    // The engine takes both flags in one call, so a change of either sends the other along.
    if (TAbstractPhysicsWorld* engine = Engine())
        engine->SetRK4Integration(FLinearVelocityRK4Integration, FAngularVelocityRK4Integration);
}

void TPhysicsProperties::LayersChanged()
{
    if (TAbstractPhysicsWorld* engine = Engine())
        engine->UpdateLayers();
}

} // namespace tarn
