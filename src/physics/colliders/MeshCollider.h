#pragma once

#include "base/component/Observer.h"
#include "physics/colliders/Collider.h"

namespace tarn {

class TPhysicsMesh;

/// The triangles of another transform, such as a scene, as a static shape.
class TTarnMeshCollider : public TTarnCollider {
    TARN_COMPONENT

    TTarnMeshCollider();
    ~TTarnMeshCollider() override;

    /// Whose ColliderMesh gives the triangles, in its local space. Not owned.
    TTarnTransform* Mesh() const { return FMesh; }
    void SetMesh(TTarnTransform* mesh);
    /// Adds each triangle once more, turned the other way.
    bool DoubleSided() const { return FDoubleSided; }
    void SetDoubleSided(bool doubleSided);

    /// The engine mesh, while there is an engine shape.
    const TPhysicsMesh* PhysicsMesh() const { return FPhysicsMesh.get(); }

    void DeinitializePhysicsEngineObjects() override;
    void InternalTransformChanged(const TTarnTransform& changed) override;
    void DesignerWarnings(std::vector<std::string>& lines) const override;

protected:
    TPhysicsShapeGeometry CreatePhysicsShape(TPhysicsRigidBody& body) override;

private:
    void MeshFreed(TTarnComponent&);

    std::unique_ptr<TPhysicsMesh> FPhysicsMesh;
    TObserver<TTarnTransform> FMesh;
    bool FDoubleSided = false;
};

} // namespace tarn
