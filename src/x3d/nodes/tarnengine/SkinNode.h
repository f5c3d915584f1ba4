#pragma once

#include "x3d/nodes/tarnengine/SkinNodeFields.h"

namespace tarn {

class TAbstractGroupingNode;
class TAbstractShapeNode;
class TPixelTextureNode;
class TSkinnedBoundsCache;
struct TTransformation;

/// The boxes of skinned shapes are found by trying every so many keys of each animation. 0 turns that off.
inline int SkinnedBBoxSampleStep = 30;

/// Shapes whose vertexes follow a skeleton of Transform nodes. It either rewrites their arrays, or leaves them in the
/// bind pose and offers the matrices of the joints to the renderer.
class TSkinNode : public TSkinNodeFields {
public:
    enum class TInternalMeshCalculation { mcCpu, mcGpuUniforms, mcGpuTexture };

    TSkinNode();

    /// Follows from `SkinGpuLimits`, the render options and the shadow volumes as they are now.
    TInternalMeshCalculation InternalMeshCalculation();
    /// The scene calls this after it has moved any node inside.
    void InternalUpdateSkin();

    /// From the bind pose to the present one, for each joint. Empty before the first update.
    std::span<const TMatrix4> InternalJointMatrix() const;
    /// Whether most joints, as they stand after the last update, mirror the points that they move, which turns the
    /// winding of the faces. A skin whose joints mirror in part has only one front face, that of the most.
    bool InternalJointsMirror() const;
    /// Under `mcGpuTexture`, texel (x, j) is column x of the matrix of joint j.
    TPixelTextureNode& InternalJointTexture();

    /// The bounds of the shapes that the shader skins, shared by those that skin the same arrays.
    TSkinnedBoundsCache& InternalSkinnedBounds();

    /// Whether the shape is in "shapes". A change of that field counts from the next traversal.
    bool Animates(const TAbstractShapeNode& shape);

    bool DirectEnumerateActive(TChildVisitor visit) override;
    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stack) override;
    void DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState& state) override;

protected:
    ~TSkinNode() override;

private:
    struct TAnimation;

    TAnimation& Animation();
    bool AnyShapeCastsShadows();
    bool ShadersAllowed();

    TTransformation JointParentTransform(const TX3DNode& joint);
    TMatrix4 JointTransform(TX3DNode& joint);
    /// Null when no node that has a transformation of its own stands where the group does.
    const TTransformation* PlacementBelow(const TAbstractGroupingNode& group, int depth = 0);
    void PrepareJointMatrix();
    void DeformShapes();
    void RestoreShapes();
    void UpdateJointTexture();

    /// Made on first use.
    std::unique_ptr<TAnimation> FAnimation;
    std::unique_ptr<TSkinnedBoundsCache> FSkinnedBounds;
};

} // namespace tarn
