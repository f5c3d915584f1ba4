#pragma once

#include "base/SaidOnce.h"
#include "math/Box.h"
#include "math/Matrix.h"
#include "physics/colliders/ColliderVisualization.h"
#include "physics/engine/PhysicsShape.h"
#include "transform/Behavior.h"

namespace tarn {

class TTarnRigidBody;

/// Gives its parent a shape for physics. It does nothing alone: the rigid body on the same parent asks it for an
/// engine shape on its engine body.
///
/// The size is set by hand, or, with AutoSize, taken from the parent's bounding box. The engine shape has it times
/// the parent's scale in the world and SizeScale, and lies where Translation and Rotation put it in the parent.
class TTarnCollider : public TTarnBehavior {
    TARN_COMPONENT

    static constexpr float MinimalSize3D = 0.01f;
    static constexpr float MinimalSize2D = 1;
    /// The depth, along Z, of a box that is sized automatically in 2D.
    static constexpr float Box2DDepth = 100;

    TTarnCollider();
    ~TTarnCollider() override;

    TPhysicsRole PhysicsRole() const override { return TPhysicsRole::Collider; }
    std::optional<std::string> ReasonCannotAttach(const TTarnTransform& newParent) const override;
    void CustomSerialization(TSerializationProcess& process) override;

    float Density() const { return FDensity; }
    void SetDensity(float density);
    /// When positive, the mass of the body, whatever its shape and density.
    float Mass() const { return FMass; }
    void SetMass(float mass);
    float Restitution() const { return FRestitution; }
    void SetRestitution(float restitution);
    float Friction() const { return FFriction; }
    void SetFriction(float friction);

    /// In the parent's local space; the rotation is an axis with an angle in radians. Setting either ends AutoSize.
    TVector3 Translation() const { return FTranslation; }
    void SetTranslation(const TVector3& translation);
    TVector4 Rotation() const { return FRotation; }
    void SetRotation(const TVector4& rotation);

    /// Size, translation and rotation follow the parent's bounding box.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    float SizeScale() const { return FSizeScale; }
    void SetSizeScale(float scale);
    /// The scale comes from X and Y alone, and the automatic sizes are those of 2D.
    bool Mode2D() const { return FMode2D; }
    void SetMode2D(bool mode2D);

    /// The lengths of the parent's axes in the world.
    TVector3 WorldScale() const { return FWorldScale; }
    /// One factor for WorldScale, which warns once of a scale that is not uniform.
    float WorldScaleScalar();
    float TotalScale() { return WorldScaleScalar() * FSizeScale; }

    /// The rigid body on the same parent.
    TTarnRigidBody* GetRigidBody() const;
    TPhysicsShape* PhysicsShape() const { return FPhysicsShape; }

    /// From the shape's frame to the parent's, without the parent's scale.
    bool UseLocalTransform() const { return FUseLocalTransform; }
    const TMatrix4& LocalTransform() const { return FLocalTransform; }
    const TMatrix4& LocalInverseTransform() const { return FLocalInverseTransform; }

    /// Makes the engine shape on the rigid body's engine body. The rigid body calls it, with its old shape released.
    void InitializePhysics(TTarnRigidBody& rigidBody);
    /// Frees what this collider made in the engine.
    virtual void DeinitializePhysicsEngineObjects();

    void InternalAutoSize();
    /// A transform whose content changed calls this on its own collider.
    virtual void InternalTransformChanged(const TTarnTransform& changed);

    /// A design tool calls these around showing the collider.
    void InternalDesigningBegin();
    void InternalDesigningEnd() { FVisualization.reset(); }

    void ParentWorldScaleChanged() override { UpdateWorldScale(); }
    void ParentContentChanged() override { InternalTransformChanged(*Parent()); }

protected:
    /// The shape, in world sizes. May change the engine body, as a plane makes it static.
    virtual TPhysicsShapeGeometry CreatePhysicsShape(TPhysicsRigidBody& body) = 0;
    /// Sets the sizes from the parent's bounding box. The base puts the shape at the parent's origin, unturned.
    virtual void CalculateSizeCore();

    bool CalculatingSize() const { return FCalculatingSize; }
    /// The smallest automatic size.
    float MinimalSize() const { return FMode2D ? MinimalSize2D : MinimalSize3D; }
    /// The parent's bounding box, when it has one with a size.
    std::optional<TBox3D> ParentBox() const;

    /// Ends AutoSize, unless the size is being computed or loaded.
    void DisableAutoSize();
    /// Has the rigid body make the engine shape anew, and a design tool show it.
    void ShapeChangedNotifyRigidBody();

    void ParentBeforeDetach() override { InternalDesigningEnd(); }
    void WorldAfterAttach() override;
    void WorldBeforeDetach() override;

    bool StoredWithoutAutoSize() const { return !FAutoSize; }

private:
    void UpdateWorldScale();
    void UpdateLocalTransform();
    void CalculateSize();
    void UpdateVisualization();

    float FDensity = 1;
    float FMass = 0;
    float FRestitution = 0;
    float FFriction = 0.5f;
    TVector3 FTranslation;
    TVector4 FRotation;
    bool FAutoSize = true;
    bool FCalculatingSize = false;
    TVector3 FWorldScale{1, 1, 1};
    float FSizeScale = 1;
    bool FMode2D = false;
    TSaidOnce WarningNonUniformScaleDone;
    /// Owned by the engine body.
    TPhysicsShape* FPhysicsShape = nullptr;
    bool FUseLocalTransform = false;
    TMatrix4 FLocalTransform = TMatrix4::Identity();
    TMatrix4 FLocalInverseTransform = TMatrix4::Identity();
    std::unique_ptr<TColliderVisualization> FVisualization;
};

} // namespace tarn
