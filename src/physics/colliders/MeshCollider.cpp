/*
 * Copies the collidable triangles of another transform into an engine mesh and makes the body
 * static. A new Mesh, a change of its content, its freeing or a change of DoubleSided asks the
 * rigid body for a new shape, and CreatePhysicsShape then gathers the triangles again. The engine
 * shape refers to the mesh by a plain pointer while this collider owns it, so the mesh must
 * outlive the shape.
 */
#include "physics/colliders/MeshCollider.h"

#include "base/Log.h"
#include "base/component/Property.h"
#include "math/Triangle.h"
#include "physics/engine/PhysicsMesh.h"
#include "physics/engine/PhysicsRigidBody.h"
#include "transform/Transform.h"

namespace tarn {

const TComponentClass& TTarnMeshCollider::StaticClass()
{
    using T = TTarnMeshCollider;
    static const auto description = DescribeComponent<T, TTarnCollider>({
        Property<&T::AutoSize, &T::SetAutoSize>("AutoSize").WithDefault(true).Basic(),
        Property<&T::Mesh, &T::SetMesh>("Mesh").Basic(),
        Property<&T::DoubleSided, &T::SetDoubleSided>("DoubleSided").WithDefault(false).Basic(),
    });
    return description;
}

TTarnMeshCollider::TTarnMeshCollider() : FMesh(nullptr, Bind<&TTarnMeshCollider::MeshFreed>(this)) {}

TTarnMeshCollider::~TTarnMeshCollider()
{
    BeginDestruction();
}

// During loading, an unnamed transform of exactly the base class is ignored and the reference
// stays as it was. The typeid test lets descendants, such as an unnamed scene, through.
void TTarnMeshCollider::SetMesh(TTarnTransform* mesh)
{
    // Designs of old saved the unnamed transform that an editor put in an empty reference.
    if (mesh && IsLoading() && mesh->Name().empty() && typeid(*mesh) == typeid(TTarnTransform))
        return;
    if (mesh == FMesh)
        return;
    FMesh = mesh;
    ShapeChangedNotifyRigidBody();
}

void TTarnMeshCollider::SetDoubleSided(bool doubleSided)
{
    if (std::exchange(FDoubleSided, doubleSided) != doubleSided)
        ShapeChangedNotifyRigidBody();
}

void TTarnMeshCollider::DeinitializePhysicsEngineObjects()
{
    // The shape goes first, as it still points into the mesh freed on the next line.
    TTarnCollider::DeinitializePhysicsEngineObjects();
    FPhysicsMesh.reset();
}

void TTarnMeshCollider::InternalTransformChanged(const TTarnTransform& changed)
{
    // The base handles a change of the parent. Mesh may be a different transform, or the parent
    // itself, in which case both steps apply.
    TTarnCollider::InternalTransformChanged(changed);
    if (&changed == FMesh)
        ShapeChangedNotifyRigidBody();
}

void TTarnMeshCollider::DesignerWarnings(std::vector<std::string>& lines) const
{
    TTarnCollider::DesignerWarnings(lines);
    if (!FMesh)
        lines.push_back("Mesh is unassigned, TTarnMeshCollider effectively doesn't work");
}

TPhysicsShapeGeometry TTarnMeshCollider::CreatePhysicsShape(TPhysicsRigidBody& body)
{
    body.SetRigidBodyType(TPhysicsBodyType::Static);
    auto mesh = std::make_unique<TPhysicsMesh>();

    // With no Mesh, or one without triangles, the shape is still made, from an empty mesh. An
    // unassigned Mesh is not logged here but reported by DesignerWarnings.
    if (FMesh && FMesh->HasColliderMesh()) {
        const float scale = TotalScale();
        const auto add = [&mesh](const TVector3& p0, const TVector3& p1, const TVector3& p2, const TVector3& n0,
                                 const TVector3& n1, const TVector3& n2) {
            // Vertices are not shared between triangles, so positions and normals run in step and
            // one set of indices serves both. The third call to add starts at 6 and uses 6, 7, 8.
            const auto first = static_cast<uint32_t>(mesh->VertexCount());
            for (const TVector3& p : {p0, p1, p2})
                mesh->AddVertex(p);
            for (const TVector3& n : {n0, n1, n2})
                mesh->AddNormal(n);
            mesh->AddTriangle({first, first + 1, first + 2}, {first, first + 1, first + 2});
        };
        FMesh->ColliderMesh(
            [&](TShape*, const TTriangle3& position, const TTriangle3& normal, const TTriangle4&, const TFaceIndex&) {
                // The scale is built into the positions. Normals are passed on as they are, since
                // one positive factor for all axes does not turn them.
                const TTriangle3 p = {position[0] * scale, position[1] * scale, position[2] * scale};
                add(p[0], p[1], p[2], normal[0], normal[1], normal[2]);
                // Reversing the corners turns the triangle over. The normals are reversed in the
                // same order, so each stays with its own corner, and negated to face the other
                // way.
                if (FDoubleSided)
                    add(p[2], p[1], p[0], -normal[2], -normal[1], -normal[0]);
            });
        if (mesh->VertexCount() == 0)
            WritelnWarning("", "TTarnMeshCollider \"{}\": Mesh \"{}:{}\" is empty (has no collidable triangles)",
                           Name(), FMesh->Name(), FMesh->ClassName());
    } else if (FMesh) {
        WritelnWarning("",
                       "TTarnMeshCollider \"{}\": Mesh \"{}:{}\" does not define any collidable triangles "
                       "(HasColliderMesh is false). Use a different class for the TTarnMeshCollider.Mesh, like "
                       "TTarnScene.",
                       Name(), FMesh->Name(), FMesh->ClassName());
    }

    mesh->Finish();
    // Kept in the field before the pointer is handed out, so that the mesh lives on after this
    // method returns.
    FPhysicsMesh = std::move(mesh);
    return TPhysicsShapeMesh{FPhysicsMesh.get()};
}

void TTarnMeshCollider::MeshFreed(TTarnComponent&)
{
    ShapeChangedNotifyRigidBody();
}

} // namespace tarn
