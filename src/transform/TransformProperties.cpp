/*
 * Publishes the editable state of a transform as a table of properties, and saves or loads the two
 * lists that the table leaves out, children and behaviors. Rotation, direction and up all describe
 * one turn, since SetDirection and SetUp end in SetRotation; the rotation therefore goes through a
 * wrapper that treats loading differently.
 */
#include "base/component/SerializationProcess.h"
#include "math/persistent/ValueProperties.h"
#include "transform/Transform.h"

// What designs and the inspector see of a transform.

namespace tarn {
namespace {

/// A design leaves out the numbers that are 0. They must not be taken from the rotation as it is then, which the
/// direction, read earlier, has changed.
std::shared_ptr<TTarnComponent> WrapRotation(TTarnComponent& instance)
{
    // The cast is unchecked. It holds because WrapRotation is named in the table of
    // TTarnTransform, so the instance is one.
    auto& transform = static_cast<TTarnTransform&>(instance);
    auto wrapper = std::make_shared<TTarnVector4RotationPersistent>();
    // The wrapper stores this lambda, so it captures itself as a plain pointer; a shared one would
    // be a cycle that keeps the wrapper alive for good. The transform is held by reference and
    // must outlive the wrapper.
    wrapper->InternalGetValue = [&transform, self = wrapper.get()] {
        return self->IsLoading() ? TVector4() : transform.Rotation();
    };
    wrapper->InternalSetValue = [&transform](const TVector4& rotation) { transform.SetRotation(rotation); };
    return wrapper;
}

} // namespace

const TComponentClass& TTarnTransform::StaticClass()
{
    using T = TTarnTransform;
    // The defaults of direction and up follow this orientation whatever the instance uses, also
    // for a camera, whose constructor picks another.
    constexpr auto usual = TOrientationType::otUpYDirectionZ;
    // Built on the first call and shared by all instances from then on.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::Exists, &T::SetExists>("Exists").WithDefault(true).Basic(),
        Property<&T::Collides>("Collides").WithDefault(true),
        Property<&T::Pickable>("Pickable").WithDefault(true),
        Property<&T::Visible>("Visible").WithDefault(true),
        Property<&T::CastShadows>("CastShadows").WithDefault(true).Basic(),
        Property<&T::CollisionSphereRadius>("CollisionSphereRadius").WithDefault(0),
        Property<&T::RenderLayer>("RenderLayer").WithDefault(TRenderLayer::rlParent).Basic(),
        VectorProperty<&T::Center, &T::SetCenter>("CenterPersistent").Layout(),
        WrappedProperty("RotationPersistent", WrapRotation).Basic().Layout(),
        VectorProperty<&T::Scale, &T::SetScale>("ScalePersistent", {1, 1, 1}).Basic().Layout(),
        VectorProperty<&T::ScaleOrientation, &T::SetScaleOrientation>("ScaleOrientationPersistent").Layout(),
        VectorProperty<&T::Translation, &T::SetTranslation>("TranslationPersistent").Basic().Layout(),
        VectorProperty<&T::Direction, &T::SetDirection>("DirectionPersistent", DefaultDirection(usual))
            .Basic()
            .Layout(),
        VectorProperty<&T::Up, &T::SetUp>("UpPersistent", DefaultUp(usual)).Basic().Layout(),
    });
    return description;
}

void TTarnTransform::CustomSerialization(TSerializationProcess& process)
{
    TTarnComponent::CustomSerialization(process);

    // Children come and go through Add and Remove instead of being written into FChildren, so a
    // loaded child gets the same bookkeeping as one added by code.
    process.ReadWriteComponents<TTarnTransform>(
        "Children", FChildren, [this](TTarnTransform& child) { Add(child); },
        [this](TTarnTransform& child) { Remove(child); });
    process.ReadWriteComponents<TTarnBehavior>(
        "Behaviors", {Behaviors().begin(), Behaviors().end()}, [this](TTarnBehavior& item) { AddBehavior(item); },
        [this](TTarnBehavior& item) { RemoveBehavior(item); });
}

} // namespace tarn
