/*
 * Skins one geometry on the CPU: each vertex's joint matrices are blended by its weights, and the
 * result moves its coordinate, normal and tangent in place. `Of` finds the arrays and checks that
 * their lengths agree, which the unchecked indexing in `Deform` relies on. `KeepBindPose` must run
 * before `Deform`, because every pose is computed from the copies stored in the geometry and not
 * from the arrays last written. `RestoreBindPose` ends the cycle by moving those copies back. Both
 * writers finish with `ReportChanges`.
 */
#include "x3d/nodes/tarnengine/SkinnedMesh.h"

#include "base/Log.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/shape/Materials.h"

namespace tarn {

namespace {

constexpr size_t JointsPerVertex = 4;

/// Null for a shape that is not lit.
TAbstractOneSidedMaterialNode* LitMaterial(const TAbstractShapeNode& shape)
{
    // The result only decides whether absent normals or tangents deserve a warning; it has no
    // effect on the deformation.
    auto* material = NodeCast<TAbstractOneSidedMaterialNode>(shape.Material());
    return NodeCast<TMaterialNode>(material) || NodeCast<TPhysicalMaterialNode>(material) ? material : nullptr;
}

// Equal length counts as already kept, since by then the field may hold a deformed pose that must
// not replace the bind pose. With 100 kept and 100 present nothing happens; if the field now has
// 120 items, all 120 become the new bind pose. A null field empties its copy.
template <class TField>
void KeepCopy(const TField* field, std::vector<typename TField::TItem>& copy)
{
    if (!field)
        copy = {};
    else if (copy.size() != field->Count())
        copy = field->Items();
}

// An empty copy means that nothing was kept for this field, so its present values stay. Otherwise
// the copy is moved from and cannot be used again.
template <class TField>
void RestoreCopy(TField* field, std::vector<typename TField::TItem>& copy)
{
    if (field && !copy.empty())
        field->SetValue(std::move(copy));
}

/// In single precision, as the shader does it.
TVector4 Turn(const TMatrix4& matrix, const TVector3& v)
{
    return matrix.Column(0) * v.X + matrix.Column(1) * v.Y + matrix.Column(2) * v.Z;
}

} // namespace

// Coordinates come first because the other searches compare their counts with `FCoords`. Missing
// normals or tangents do not reject the shape, while missing coordinates or influences do.
std::optional<TSkinnedMesh> TSkinnedMesh::Of(TAbstractShapeNode& shape, TSkinnedMeshWarnings& warnings)
{
    if (!shape.Geometry())
        return std::nullopt;

    TSkinnedMesh mesh(*shape.Geometry(), warnings);
    if (!mesh.FindCoords())
        return std::nullopt;
    mesh.FindNormals(shape);
    mesh.FindTangents(shape);
    return mesh.FindWeightsJoints() ? std::optional(mesh) : std::nullopt;
}

bool TSkinnedMesh::FindCoords()
{
    const TSFNode* coord = FGeometry->CoordField();
    if (!coord) {
        if (FWarnings->NoCoords.First())
            WritelnWarning("", "Cannot animate using skin geometry {}, it does not have coordinates",
                           FGeometry->NiceName());
        return false;
    }

    FCoords = CoordinatePoints(*coord);
    if (!FCoords && FWarnings->NoCoordNode.First())
        WritelnWarning("",
                       "Cannot animate using skin geometry {}, the coordinates are not expressed as Coordinate node",
                       FGeometry->NiceName());
    return FCoords != nullptr;
}

void TSkinnedMesh::FindNormals(const TAbstractShapeNode& shape)
{
    TMFVec3f* normals = FGeometry->InternalNormal();
    if (!normals) {
        if (LitMaterial(shape))
            WritelnWarningOnce(
                FWarnings->NoNormals,
                "TODO: Normal vectors are not provided for a skinned geometry (using lit material), and in "
                "effect the resulting animation will be slow as we'll recalculate normals more often "
                "than necessary. For now it is adviced to generate models with normals included for "
                "skinned meshes.");
    } else if (normals->Count() == FCoords->Count()) {
        // Only an array as long as the coordinates is accepted, as `Deform` indexes both with one
        // counter. On a mismatch `FNormals` stays null and the normals are left as they are.
        FNormals = normals;
    } else if (FWarnings->NormalsCount.First()) {
        WritelnWarning("", "When animating using skin geometry {}, coords and normals counts different",
                       FGeometry->NiceName());
    }
}

void TSkinnedMesh::FindTangents(const TAbstractShapeNode& shape)
{
    TMFVec4f* tangents = FGeometry->InternalTangent();
    if (!tangents) {
        const TAbstractOneSidedMaterialNode* material = LitMaterial(shape);
        if (material && material->NormalTexture())
            WritelnWarningOnce(FWarnings->NoTangents,
                               "TODO: Tangent vectors are not provided for a skinned geometry (using lit material with "
                               "normalmap), and in effect the resulting animation will be slow as we'll recalculate "
                               "tangents more often than necessary. For now it is adviced to generate models with "
                               "tangents included for skinned meshes.");
    } else if (tangents->Count() == FCoords->Count()) {
        FTangents = tangents;
    } else if (FWarnings->TangentsCount.First()) {
        WritelnWarning("", "When animating using skin geometry {}, coords and tangents counts different",
                       FGeometry->NiceName());
    }
}

bool TSkinnedMesh::FindWeightsJoints()
{
    const std::optional<TSkinWeightsJoints> influences = FGeometry->SkinWeightsJoints();
    const size_t count = FCoords->Count();
    // Joints are a flat list with four per vertex, so 100 points need 100 weight vectors and 400
    // joints. This keeps the indexes in `VertexMatrix` within range.
    if (influences && influences->Weights.size() == count && influences->Joints.size() / JointsPerVertex == count) {
        FInfluences = *influences;
        return true;
    }

    if (FWarnings->NoWeightsJoints.First())
        WritelnWarning("",
                       "Cannot animate using skin geometry {}, JOINTS_0 and WEIGHTS_0 information for the mesh not "
                       "provided or has invalid size",
                       FGeometry->NiceName());
    return false;
}

void TSkinnedMesh::KeepBindPose()
{
    std::unique_ptr<TBindPose>& pose = FGeometry->InternalBindPose;
    if (!pose)
        pose = std::make_unique<TBindPose>();

    KeepCopy(FCoords, pose->Coords);
    KeepCopy(FNormals, pose->Normals);
    KeepCopy(FTangents, pose->Tangents);
}

void TSkinnedMesh::RestoreBindPose()
{
    // Taking the pose out of the geometry makes a second call return early, and makes the next
    // `KeepBindPose` copy the arrays afresh.
    const std::unique_ptr<TBindPose> pose = std::move(FGeometry->InternalBindPose);
    if (!pose)
        return;

    RestoreCopy(FCoords, pose->Coords);
    RestoreCopy(FNormals, pose->Normals);
    RestoreCopy(FTangents, pose->Tangents);
    ReportChanges();
}

/// The identity for a vertex that nothing pulls, so its last element is never zero.
TMatrix4 TSkinnedMesh::VertexMatrix(size_t vertex, std::span<const TMatrix4> jointMatrices)
{
    const TVector4& weights = FInfluences.Weights[vertex];
    TMatrix4 blend;
    if (weights.IsPerfectlyZero()) {
        WritelnWarningOnce(FWarnings->ZeroWeights,
                           "Encountered a vertex with zero weights, transforming it with weight 1 by the joint number "
                           "0. This is workarounding known Blender < 3.2 bug. We recommend to upgrade to Blender 3.2 "
                           "or newer and use \"Vertex Groups\" instead of \"Bone Envelopes\" at \"Armature\" modifier "
                           "to avoid this issue.");
        if (!jointMatrices.empty())
            blend = jointMatrices[0];
    }

    // When all the weights are zero this loop adds nothing, so the matrix of joint 0 chosen above
    // stands.
    for (size_t i = 0; i < JointsPerVertex; ++i) {
        // The cast lets one comparison reject both ends: -1 becomes 4294967295, which is beyond
        // any real number of joints.
        const auto joint = static_cast<uint32_t>(FInfluences.Joints[vertex * JointsPerVertex + i]);
        if (weights[i] != 0 && joint < jointMatrices.size())
            blend = blend + jointMatrices[joint] * weights[i];
    }
    // `Deform` divides by this element. Weights can cancel out: 0.5 and -0.5 on two joints whose
    // corner element is 1 give 0, and the identity then leaves the vertex in its bind pose.
    return blend(3, 3) != 0 ? blend : TMatrix4::Identity();
}

void TSkinnedMesh::Deform(std::span<const TMatrix4> jointMatrices)
{
    // The pose is read without a check and by the same index as the fields, so `KeepBindPose` must
    // also run again after an array has changed length.
    const TBindPose& pose = *FGeometry->InternalBindPose;
    TVector3List& coords = FCoords->EditItems();
    TVector3List* normals = FNormals ? &FNormals->EditItems() : nullptr;
    TVector4List* tangents = FTangents ? &FTangents->EditItems() : nullptr;

    // Say the weights are 0.5 and 0.25 and both joints shift by 4 along X. A point at X = 2 gives
    // 0.75 * 2 + 0.75 * 4 = 4.5, and 4.5 / 0.75 = 6, the full shift.
    for (size_t i = 0; i < coords.size(); ++i) {
        const TMatrix4 matrix = VertexMatrix(i, jointMatrices);
        // The division makes up for weights that do not add up to 1.
        coords[i] = (Turn(matrix, pose.Coords[i]) + matrix.Column(3)).XYZ() / matrix(3, 3);
        // Normals and tangents are directions, so column 3, the translation, is left out. The W of
        // a tangent is not part of its direction and is copied from the bind pose.
        if (normals)
            (*normals)[i] = Turn(matrix, pose.Normals[i]).XYZ();
        if (tangents)
            (*tangents)[i] = Vector4(Turn(matrix, pose.Tangents[i].XYZ()).XYZ(), pose.Tangents[i].W);
    }
    ReportChanges();
}

// Called once after all the arrays are written, so that whoever reacts to one change finds the
// others already in the same pose.
void TSkinnedMesh::ReportChanges()
{
    FCoords->Changed();
    if (FNormals)
        FNormals->Changed();
    if (FTangents)
        FTangents->Changed();
}

} // namespace tarn
