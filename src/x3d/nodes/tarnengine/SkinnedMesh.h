#pragma once

#include "base/SaidOnce.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

namespace tarn {

class TAbstractShapeNode;

/// The problems with meshes that a Skin has warned of; it tells of each kind once.
struct TSkinnedMeshWarnings {
    TSaidOnce NoCoords;
    TSaidOnce NoCoordNode;
    TSaidOnce NoNormals;
    TSaidOnce NoTangents;
    TSaidOnce NormalsCount;
    TSaidOnce TangentsCount;
    TSaidOnce NoWeightsJoints;
    TSaidOnce ZeroWeights;
};

/// The arrays of a shape that skinning on the CPU rewrites. It is valid until the shape's nodes change.
class TSkinnedMesh {
public:
    /// Nothing when the shape lacks what skinning needs.
    static std::optional<TSkinnedMesh> Of(TAbstractShapeNode& shape, TSkinnedMeshWarnings& warnings);

    /// Gives the geometry a copy of each array that it has no copy of, or one of another length.
    void KeepBindPose();
    /// Sets the arrays from the bind pose, which must have been kept. A joint outside the matrices has no influence.
    void Deform(std::span<const TMatrix4> jointMatrices);
    /// Puts the bind pose back into the arrays, and drops the copies.
    void RestoreBindPose();

private:
    TSkinnedMesh(TAbstractGeometryNode& geometry, TSkinnedMeshWarnings& warnings)
        : FGeometry(&geometry), FWarnings(&warnings)
    {}

    bool FindCoords();
    void FindNormals(const TAbstractShapeNode& shape);
    void FindTangents(const TAbstractShapeNode& shape);
    bool FindWeightsJoints();

    TMatrix4 VertexMatrix(size_t vertex, std::span<const TMatrix4> jointMatrices);
    void ReportChanges();

    TAbstractGeometryNode* FGeometry;
    TSkinnedMeshWarnings* FWarnings;
    TMFVec3f* FCoords = nullptr;
    /// These two are null when they are not animated.
    TMFVec3f* FNormals = nullptr;
    TMFVec4f* FTangents = nullptr;
    TSkinWeightsJoints FInfluences;
};

} // namespace tarn
