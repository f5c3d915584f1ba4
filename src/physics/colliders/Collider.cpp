/*
 * Keeps the state that the collider shapes share and carries it to the engine. Setters store a
 * value first, so it holds even with no engine shape yet, then either change the live shape or
 * body, or call ShapeChangedNotifyRigidBody to have the shape made anew. InitializePhysics gets
 * the geometry from the descendant's CreatePhysicsShape and applies the stored values to the new
 * shape. Automatic sizing uses the same public setters as manual changes, and FCalculatingSize
 * tells the two apart.
 */
#include "physics/colliders/Collider.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/component/SerializationProcess.h"
#include "math/TransformMatrices.h"
#include "math/Transformation.h"
#include "math/persistent/ValueProperties.h"
#include "math/persistent/ValueSerialization.h"
#include "physics/RigidBody.h"
#include "physics/engine/PhysicsRigidBody.h"
#include "transform/Transform.h"

namespace tarn {

const TComponentClass& TTarnCollider::StaticClass()
{
    using T = TTarnCollider;
    // AutoSize and Mode2D are not Basic here; descendants that want them so describe them again.
    static const auto description = DescribeComponent<T, TTarnBehavior>({
        Property<&T::AutoSize, &T::SetAutoSize>("AutoSize").WithDefault(true),
        Property<&T::Density, &T::SetDensity>("Density").WithDefault(1).Basic(),
        Property<&T::Mass, &T::SetMass>("Mass").WithDefault(0).Basic(),
        Property<&T::Restitution, &T::SetRestitution>("Restitution").WithDefault(0).Basic(),
        Property<&T::Friction, &T::SetFriction>("Friction").WithDefault(0.5f).Basic(),
        Property<&T::SizeScale, &T::SetSizeScale>("SizeScale").WithDefault(1).Basic(),
        Property<&T::Mode2D, &T::SetMode2D>("Mode2D").WithDefault(false),
        VectorProperty<&T::Translation, &T::SetTranslation>("TranslationPersistent")
            .StoredIf<&T::StoredWithoutAutoSize>()
            .Basic(),
        RotationProperty<&T::Rotation, &T::SetRotation>("RotationPersistent")
            .StoredIf<&T::StoredWithoutAutoSize>()
            .Basic(),
    });
    return description;
}

TTarnCollider::TTarnCollider()
{
    SetListenWorldChange(true);
}

TTarnCollider::~TTarnCollider()
{
    BeginDestruction();
}

std::optional<std::string> TTarnCollider::ReasonCannotAttach(const TTarnTransform& newParent) const
{
    return RefuseSecond(StaticClass(), newParent);
}

void TTarnCollider::CustomSerialization(TSerializationProcess& process)
{
    TTarnBehavior::CustomSerialization(process);

    // Older designs had a vector in place of SizeScale.
    for (const std::string_view oldName : {"ScalePersistent", "SizeScalePersistent"}) {
        TVector3 scale{1, 1, 1};
        ReadWriteVector(process, oldName, scale, {1, 1, 1}, false);
        // A vector of ones is also what remains when nothing was read, so it leaves SizeScale
        // alone.
        if (PerfectlyEquals(scale, TVector3{1, 1, 1}))
            continue;

        bool mode2D = FMode2D;
        // Mode2D is read here as well, so the choice below does not rest on the property having
        // been set already.
        process.ReadWriteBoolean("Mode2D", mode2D, false);
        WritelnWarning("",
                       "Design refers to TTarnCollider.{} which is renamed now to SizeScale (and of Single type). Save "
                       "the design to upgrade it.",
                       oldName);
        // One factor replaces three: 2, 4, 9 becomes 3 in 2D, where Z is ignored, and 5 in 3D.
        SetSizeScale(mode2D ? (scale.X + scale.Y) / 2 : scale.Average());
    }
}

void TTarnCollider::SetDensity(float density)
{
    if (density == FDensity)
        return;
    FDensity = density;
    // Without an engine shape the value just waits in the field, and InitializePhysics applies it
    // later.
    if (FPhysicsShape) {
        FPhysicsShape->Density = density;
        if (TTarnRigidBody* body = GetRigidBody())
            body->PhysicsForceUpdatingReadyBody();
    }
}

void TTarnCollider::SetMass(float mass)
{
    if (mass == FMass)
        return;
    FMass = mass;
    // The forced mass belongs to the engine body, not to the shape, so this needs a body that
    // already has its engine side.
    if (TTarnRigidBody* body = GetRigidBody(); body && body->PhysicsBody()) {
        body->PhysicsBody()->ForcedMass = mass;
        body->PhysicsForceUpdatingReadyBody();
    }
}

void TTarnCollider::SetRestitution(float restitution)
{
    if (restitution == FRestitution)
        return;
    FRestitution = restitution;
    if (FPhysicsShape)
        FPhysicsShape->SetRestitution(restitution);
}

void TTarnCollider::SetFriction(float friction)
{
    if (friction == FFriction)
        return;
    FFriction = friction;
    if (FPhysicsShape)
        FPhysicsShape->SetFriction(friction);
}

void TTarnCollider::SetTranslation(const TVector3& translation)
{
    if (PerfectlyEquals(translation, FTranslation))
        return;
    FTranslation = translation;
    DisableAutoSize();
    UpdateLocalTransform();
}

void TTarnCollider::SetRotation(const TVector4& rotation)
{
    if (PerfectlyEquals(rotation, FRotation))
        return;
    FRotation = rotation;
    DisableAutoSize();
    UpdateLocalTransform();
}

void TTarnCollider::SetAutoSize(bool autoSize)
{
    // Turning AutoSize on computes the size at once. Turning it off keeps the last computed
    // values, as InternalAutoSize then does nothing.
    if (std::exchange(FAutoSize, autoSize) != autoSize)
        InternalAutoSize();
}

void TTarnCollider::SetSizeScale(float scale)
{
    if (scale == FSizeScale)
        return;
    FSizeScale = scale;
    ShapeChangedNotifyRigidBody();
}

void TTarnCollider::SetMode2D(bool mode2D)
{
    if (std::exchange(FMode2D, mode2D) == mode2D)
        return;
    InternalAutoSize();
    // Needed even without AutoSize, because the mode also changes the factor that WorldScaleScalar
    // returns.
    ShapeChangedNotifyRigidBody();
}

float TTarnCollider::WorldScaleScalar()
{
    const TVector3& s = FWorldScale;
    if (FMode2D) {
        if (!SameValue(s.X, s.Y))
            WritelnWarningOnce(WarningNonUniformScaleDone,
                               FormatDot("Using non-uniform 2D scale {} for physics body (collider {}) is not fully "
                                         "supported",
                                         s.XY().ToString(), Name()));
        return Approximate2DScale(s.X, s.Y);
    }
    if (!SameValue(s.X, s.Y) || !SameValue(s.X, s.Z))
        WritelnWarningOnce(WarningNonUniformScaleDone,
                           FormatDot("Using non-uniform scale {} for physics body (collider {}) is not fully supported",
                                     s.ToString(), Name()));
    return Approximate3DScale(s);
}

TTarnRigidBody* TTarnCollider::GetRigidBody() const
{
    return Parent() ? static_cast<TTarnRigidBody*>(Parent()->CachedRigidBody()) : nullptr;
}

void TTarnCollider::InitializePhysics(TTarnRigidBody& rigidBody)
{
    TPhysicsRigidBody& body = *rigidBody.PhysicsBody();
    const TPhysicsShapeGeometry geometry = CreatePhysicsShape(body);
    // The geometry comes first, so if CreatePhysicsShape throws, no engine shape has been created
    // and FPhysicsShape is untouched.
    FPhysicsShape = &body.CreateShape(geometry);
    FPhysicsShape->Density = FDensity;
    FPhysicsShape->SetRestitution(FRestitution);
    FPhysicsShape->SetFriction(FFriction);
    // Outside the root the shape still exists, but neither collides nor answers ray and sphere
    // casts.
    if (!rigidBody.ExistsInRoot()) {
        FPhysicsShape->SetCollision(false);
        FPhysicsShape->RayCastable = false;
        FPhysicsShape->SphereCastable = false;
    }
    // Must follow the assignment of FPhysicsShape, since the local matrix is passed on through
    // that pointer.
    UpdateLocalTransform();
}

void TTarnCollider::DeinitializePhysicsEngineObjects()
{
    // The pointer is cleared before the shape is destroyed, so a second call does nothing.
    if (FPhysicsShape)
        std::exchange(FPhysicsShape, nullptr)->Body().DestroyShape();
}

void TTarnCollider::InternalAutoSize()
{
    if (FAutoSize)
        CalculateSize();
}

void TTarnCollider::InternalTransformChanged(const TTarnTransform& changed)
{
    if (&changed == Parent())
        InternalAutoSize();
}

void TTarnCollider::CalculateSizeCore()
{
    // Descendants that fit a box call this first and then move the shape to the box's centre; with
    // no box these zeros stay.
    SetTranslation({});
    SetRotation({});
}

std::optional<TBox3D> TTarnCollider::ParentBox() const
{
    const TTarnTransform* parent = Parent();
    if (!parent || parent->BoundingBox().IsEmptyOrZero())
        return std::nullopt;
    return parent->LocalBoundingBox();
}

void TTarnCollider::DisableAutoSize()
{
    // Setters called from CalculateSizeCore or during loading must not end AutoSize; a change by
    // hand must.
    if (!FCalculatingSize && !IsLoading())
        SetAutoSize(false);
}

void TTarnCollider::ShapeChangedNotifyRigidBody()
{
    // Without a rigid body there is no engine shape to renew, but a visualization still has to
    // follow.
    if (TTarnRigidBody* body = GetRigidBody())
        body->ReinitializeTarnCollider();
    UpdateVisualization();
}

void TTarnCollider::InternalDesigningBegin()
{
    if (!FVisualization && ColliderVisualizationFactory)
        FVisualization = ColliderVisualizationFactory(*this);
    UpdateVisualization();
}

void TTarnCollider::UpdateVisualization()
{
    if (FVisualization)
        FVisualization->Update(*this);
}

void TTarnCollider::WorldAfterAttach()
{
    if (TTarnRigidBody* body = GetRigidBody())
        body->CheckInitialization(*this);
    // The size and scale may have changed while the collider was out of the world. Values found
    // unchanged cause no further rebuild.
    InternalAutoSize();
    UpdateWorldScale();
}

void TTarnCollider::WorldBeforeDetach()
{
    if (TTarnRigidBody* body = GetRigidBody())
        body->DeinitializeCollider();
}

void TTarnCollider::UpdateWorldScale()
{
    const TTarnTransform& parent = *Parent();
    // The lengths are made positive, so a parent mirrored by -2 counts as 2. Without a world
    // transform the parent's own scale stands in.
    const TVector3 scale =
        (parent.HasWorldTransform() ? ScaleFromMatrix(parent.WorldTransform()) : parent.Scale()).Abs();
    if (PerfectlyEquals(scale, FWorldScale))
        return;
    FWorldScale = scale;
    ShapeChangedNotifyRigidBody();
}

void TTarnCollider::UpdateLocalTransform()
{
    TTransformation transformation;
    // The matrix leaves out the parent's scale, so the translation must carry it: 1, 0, 0 under a
    // world scale of 2 becomes 2, 0, 0. SizeScale does not move the shape.
    transformation.Multiply(FRotation, {1, 1, 1}, FTranslation * WorldScaleScalar());
    FLocalTransform = transformation.Transform;
    FLocalInverseTransform = transformation.InverseTransform;
    if (FPhysicsShape)
        FPhysicsShape->SetLocalMatrix(FLocalTransform);
    // W is the angle, so an axis with a zero angle counts as no rotation.
    FUseLocalTransform = !FTranslation.IsPerfectlyZero() || FRotation.W != 0;
    UpdateVisualization();
}

void TTarnCollider::CalculateSize()
{
    // Without this flag the first setter that changes a value would switch AutoSize off in the
    // middle of the computation. The scope restores it on an exception too.
    const TScopedValue calculating(FCalculatingSize, true);
    CalculateSizeCore();
}

} // namespace tarn
