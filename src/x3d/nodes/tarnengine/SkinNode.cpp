/*
 * Animates shapes by the joints of a skeleton, on the CPU or the GPU. InternalUpdateSkin chooses
 * the way from the joint count, the GPU limits and the render options, computes a matrix for each
 * joint, and then either deforms the meshes or restores their bind pose; one of the GPU ways also
 * needs the matrices in a texture. The working state is made on first use and shared by these
 * steps. Traversal makes the skin known to the nodes below it through the state stack.
 */
#include "x3d/nodes/tarnengine/SkinNode.h"

#include "base/Log.h"
#include "base/time/FramesPerSecond.h"
#include "glbase/RenderOptions.h"
#include "images/Image.h"
#include "transform/Transform.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/grouping/AbstractGroupingNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/tarnengine/SkinGpuLimits.h"
#include "x3d/nodes/tarnengine/SkinnedBounds.h"
#include "x3d/nodes/tarnengine/SkinnedMesh.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace tarn {

struct TSkinNode::TAnimation {
    // One matrix per joint, in the order of FdJoints, as PrepareJointMatrix last left them.
    std::vector<TMatrix4> JointMatrix;
    // Whether more than half of the joint matrices mirror.
    bool JointsMirror = false;
    TNodePtr<TPixelTextureNode> JointTexture;
    /// Empty until it is asked for, and again after each traversal.
    std::unordered_set<const TX3DNode*> Shapes;
    /// The frame for which `HasShadowCaster` holds.
    std::optional<int64_t> ShadowCasterFrame;
    bool HasShadowCaster = false;

    TSkinnedMeshWarnings MeshWarnings;
    // Each flag counts for the whole skin, so after a warning about one joint the same trouble
    // with another stays silent.
    TSaidOnce WarnedInverseBindMatricesCount;
    TSaidOnce WarnedJointAbsent;
    TSaidOnce WarnedJointRepeated;
    TSaidOnce WarnedJointWithoutTransform;
    TSaidOnce WarnedTooManyJoints;
};

namespace {

// A row holds one matrix: four RGBA texels of four floats make its 16 numbers.
constexpr uint32_t JointTextureWidth = 4;

TNodePtr<TPixelTextureNode> MakeJointTexture()
{
    // The texels are numbers of matrices and not colours, so smoothing between neighbours would
    // mix different columns or joints.
    const auto properties = MakeNode<TTexturePropertiesNode>();
    properties->FdMagnificationFilter.SetValue("NEAREST_PIXEL");
    properties->FdMinificationFilter.SetValue("NEAREST_PIXEL");
    properties->FdBoundaryModeS.Send("CLAMP_TO_EDGE");
    properties->FdBoundaryModeT.Send("CLAMP_TO_EDGE");
    properties->SetGuiTexture(true);

    auto texture = MakeNode<TPixelTextureNode>();
    texture->SetTextureProperties(properties);
    // A placeholder. Its width differs from JointTextureWidth, so the first update with joints
    // puts a proper image in its place.
    texture->FdImage.SetValue(std::make_shared<TRGBAlphaFloatImage>(1, 1));
    return texture;
}

TAbstractGeometryNode* GeometryOf(const TX3DNode* node)
{
    const auto* shape = NodeCast<TAbstractShapeNode>(node);
    return shape ? shape->Geometry() : nullptr;
}

bool CastsShadows(TX3DNode* node)
{
    const auto* shape = NodeCast<TAbstractShapeNode>(node);
    // A shape without an appearance casts shadows; only an appearance can turn that off.
    return shape && (!shape->Appearance() || shape->Appearance()->ShadowCaster());
}

std::string SceneName(TX3DEventsEngine* scene)
{
    const TTarnTransform* component = scene ? scene->InternalSceneTransform() : nullptr;
    return component ? FormatDot("{}:{}", component->Name(), component->ClassName()) : "nil";
}

} // namespace

TSkinNode::TSkinNode() = default;
TSkinNode::~TSkinNode() = default;

TSkinnedBoundsCache& TSkinNode::InternalSkinnedBounds()
{
    if (!FSkinnedBounds)
        FSkinnedBounds = std::make_unique<TSkinnedBoundsCache>();
    return *FSkinnedBounds;
}

TSkinNode::TAnimation& TSkinNode::Animation()
{
    if (!FAnimation)
        FAnimation = std::make_unique<TAnimation>();
    return *FAnimation;
}

std::span<const TMatrix4> TSkinNode::InternalJointMatrix() const
{
    // The span looks into the stored vector, so it must not be kept across the next
    // PrepareJointMatrix, which may resize that. Before the first update it is empty.
    return FAnimation ? FAnimation->JointMatrix : std::span<const TMatrix4>();
}

bool TSkinNode::InternalJointsMirror() const
{
    return FAnimation && FAnimation->JointsMirror;
}

TPixelTextureNode& TSkinNode::InternalJointTexture()
{
    // A reference to the stored pointer, so that the texture made below is kept for later calls.
    TNodePtr<TPixelTextureNode>& texture = Animation().JointTexture;
    if (!texture)
        texture = MakeJointTexture();
    return *texture;
}

bool TSkinNode::Animates(const TAbstractShapeNode& shape)
{
    auto& shapes = Animation().Shapes;
    // An empty set means that it has yet to be filled. Once filled it is not compared with the
    // field again, so a shape added later is found only after the next traversal.
    if (shapes.empty())
        shapes.insert(FdShapes.begin(), FdShapes.end());
    return shapes.contains(&shape);
}

bool TSkinNode::DirectEnumerateActive(TChildVisitor visit)
{
    return TSkinNodeFields::DirectEnumerateActive(visit) || VisitFields(visit, FdSkeleton, FdShapes);
}

void TSkinNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    // Tests the pointer instead of calling Animation(), so that traversal alone does not create
    // the working state.
    if (FAnimation)
        FAnimation->Shapes.clear();

    // The push limits Skin to what lies below this node. AfterTraverse must undo it, or nodes that
    // follow would be taken as part of the skin.
    stack.Push();
    stack.Top().Skin = this;
}

void TSkinNode::AfterTraverse(TX3DGraphTraverseStateStack& stack)
{
    stack.Pop();
}

/// The arrays of the copied shapes may be deformed already, so they need the bind pose of their originals.
void TSkinNode::DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState&)
{
    const TMFNode& originals = static_cast<const TSkinNode&>(source).FdShapes;
    // Shapes pair up by index, and the shorter list sets the end.
    for (size_t i = 0; i < std::min(originals.Count(), FdShapes.Count()); ++i) {
        const TAbstractGeometryNode* original = GeometryOf(originals.Item(i));
        TAbstractGeometryNode* copy = GeometryOf(FdShapes.Item(i));
        // The pose is copied and not shared, since each geometry owns its own.
        if (original && copy && original->InternalBindPose)
            copy->InternalBindPose = std::make_unique<TBindPose>(*original->InternalBindPose);
    }
}

/// The renderer asks for every shape that it draws, so the shapes are walked only once in a frame.
bool TSkinNode::AnyShapeCastsShadows()
{
    TAnimation& animation = Animation();
    const int64_t frame = TFramesPerSecond::RenderFrameId();
    // The exchange stores this frame and returns the one before it. Calls in frames 7, 7 and 8
    // walk the shapes, reuse the answer, and walk again.
    if (std::exchange(animation.ShadowCasterFrame, frame) != frame)
        animation.HasShadowCaster = std::ranges::any_of(FdShapes, CastsShadows);
    return animation.HasShadowCaster;
}

bool TSkinNode::ShadersAllowed()
{
    // Without a scene there are neither render options nor shadow volumes that could rule shaders
    // out.
    if (!Scene())
        return true;

    const TTarnRenderOptions* options = Scene()->EffectiveRenderOptions();
    if (options && !options->SkinnedAnimationShaders())
        return false;

    // Shadow volumes are built from the meshes as the CPU has them.
    return !Scene()->InternalCastingShadowVolumesNow() || !AnyShapeCastsShadows();
}

TSkinNode::TInternalMeshCalculation TSkinNode::InternalMeshCalculation()
{
    using enum TInternalMeshCalculation;
    if (!SkinGpuLimits.Shaders || !ShadersAllowed())
        return mcCpu;

    const size_t joints = FdJoints.Count();
    // The texture is preferred whenever it can hold the joints. With limits of 60 in uniforms and
    // 1000 in a texture, 100 joints take the texture; without float textures they go to the CPU,
    // while 40 joints would still fit the uniforms.
    if (SkinGpuLimits.TextureFloat && joints <= SkinGpuLimits.MaxJointsInTexture)
        return mcGpuTexture;
    if (joints <= SkinGpuLimits.MaxJointsInUniforms)
        return mcGpuUniforms;

    if (Animation().WarnedTooManyJoints.First())
        WritelnWarning("",
                       "Too many joints ({}) to perform skinning on GPU using shaders. The current GPU capabilities "
                       "allow only {} joints in uniforms, and {} joints in texture. Consider adjusting your animation "
                       "to use less joints. ",
                       joints, SkinGpuLimits.MaxJointsInUniforms, SkinGpuLimits.MaxJointsInTexture);
    return mcCpu;
}

void TSkinNode::InternalUpdateSkin()
{
    using enum TInternalMeshCalculation;
    if (FdShapes.Count() == 0)
        return;

    // Forgets the answer kept for this frame, so that changes to the shapes or their appearances
    // count in the choice that follows.
    Animation().ShadowCasterFrame.reset();
    const TInternalMeshCalculation calculation = InternalMeshCalculation();
    // Has to run before the shapes are deformed or the texture is filled, as both read these
    // matrices.
    PrepareJointMatrix();
    if (calculation == mcCpu)
        DeformShapes();
    else
        RestoreShapes();
    if (calculation == mcGpuTexture)
        UpdateJointTexture();
}

TTransformation TSkinNode::JointParentTransform(const TX3DNode& joint)
{
    // Without a scene the joint counts as absent. An absent joint gets a default transformation,
    // and one that is placed several times gets its first placement.
    const TNodePlacements placements = Scene() ? Scene()->InternalPlacements(joint) : TNodePlacements{};
    if (placements.Count == 0 && Animation().WarnedJointAbsent.First())
        WritelnWarning("", "Joint {} is not present in the scene, cannot determine transformation", joint.X3DName());
    if (placements.Count > 1 && Animation().WarnedJointRepeated.First())
        WritelnWarning("", "Joint {} is present in the scene more than once, using random transformation",
                       joint.X3DName());
    return placements.First ? *placements.First : TTransformation{};
}

TMatrix4 TSkinNode::JointTransform(TX3DNode& joint)
{
    // Begins with what lies above the joint and applies the joint's own transformation to it. A
    // joint that has none keeps that of its parent.
    TTransformation transformation = JointParentTransform(joint);
    if (TTransformFunctionality* own = joint.TransformFunctionality())
        own->ApplyTransform(transformation);
    else if (Animation().WarnedJointWithoutTransform.First())
        WritelnWarning("", "Joint {} does not support TTransformFunctionality, cannot determine transformation",
                       joint.X3DName());
    return transformation.Transform;
}

/// A node that moves nothing itself, such as a Group, has no place of its own in the scene. Its children that do stand
/// where it stands, as do those of its children of the same kind.
const TTransformation* TSkinNode::PlacementBelow(const TAbstractGroupingNode& group, int depth)
{
    // The depth limit ends the search even if a group should contain itself.
    if (!Scene() || depth > 64)
        return nullptr;
    for (TX3DNode* child : group.FdChildren.Children()) {
        // The search does not go below a child that transforms, even one without a placement,
        // because its children stand in another space than the group.
        if (child->TransformFunctionality()) {
            if (const TNodePlacements placements = Scene()->InternalPlacements(*child); placements.First)
                return placements.First;
        } else if (const auto* inner = NodeCast<TAbstractGroupingNode>(child)) {
            if (const TTransformation* found = PlacementBelow(*inner, depth + 1))
                return found;
        }
    }
    return nullptr;
}

void TSkinNode::PrepareJointMatrix()
{
    // The joints are placed in the whole scene, and the shapes below the skin: what lies above the skin is taken away
    // from the joints, so that it moves the shapes once.
    TAbstractGroupingNode* skeleton = Skeleton();
    // Remains the identity when there is no skeleton or no placement is found; the joints then
    // keep their scene coordinates.
    TMatrix4 sceneToSkin = TMatrix4::Identity();
    // Only what lies above the skeleton is taken away, so the skeleton's own transformation still
    // moves the joints.
    if (skeleton && skeleton->TransformFunctionality())
        sceneToSkin = JointParentTransform(*skeleton).InverseTransform;
    else if (const TTransformation* placement = skeleton ? PlacementBelow(*skeleton) : nullptr)
        sceneToSkin = placement->InverseTransform;

    const std::vector<TMatrix4>& inverseBind = FdInverseBindMatrices.Items();
    // Matrices belong to joints by index, so 20 matrices for 24 joints are all left out. An empty
    // list is allowed and brings no warning.
    const bool useInverseBind = inverseBind.size() == FdJoints.Count();
    if (!useInverseBind && !inverseBind.empty() && Animation().WarnedInverseBindMatricesCount.First())
        WritelnWarning("", "Count of TSkinNode.inverseBindMatrices ({}) does not match count of TSkinNode.joints ({})",
                       inverseBind.size(), FdJoints.Count());

    std::vector<TMatrix4>& matrices = Animation().JointMatrix;
    matrices.resize(FdJoints.Count());
    for (size_t i = 0; i < matrices.size(); ++i) {
        // The product works from right to left: the inverse bind matrix takes a vertex into the
        // joint's space, the joint places it in the scene, and sceneToSkin brings it back into the
        // skin's space.
        const TMatrix4 joint = sceneToSkin * JointTransform(*FdJoints.Item(i));
        matrices[i] = useInverseBind ? joint * inverseBind[i] : joint;
    }
    const auto mirroring = std::ranges::count_if(matrices, [](const TMatrix4& matrix) { return matrix.Mirrors(); });
    // A strict majority decides: 3 mirroring matrices of 5 give true, 2 of 4 give false, and so
    // does an empty list.
    Animation().JointsMirror = size_t(mirroring) * 2 > matrices.size();
}

void TSkinNode::DeformShapes()
{
    // Gives nothing for a null entry, a node that is not a shape, or a shape from which no mesh
    // can be made; the loops below skip these.
    const auto meshOf = [&](TX3DNode* node) {
        auto* shape = NodeCast<TAbstractShapeNode>(node);
        return shape ? TSkinnedMesh::Of(*shape, Animation().MeshWarnings) : std::nullopt;
    };

    // Geometries may share their arrays, so all take their copies before any is deformed.
    for (TX3DNode* node : FdShapes)
        if (auto mesh = meshOf(node))
            mesh->KeepBindPose();
    for (TX3DNode* node : FdShapes)
        if (auto mesh = meshOf(node))
            mesh->Deform(InternalJointMatrix());
}

void TSkinNode::RestoreShapes()
{
    for (TX3DNode* node : FdShapes) {
        auto* shape = NodeCast<TAbstractShapeNode>(node);
        // A kept bind pose marks a shape that was deformed on the CPU. Without one there is
        // nothing to undo, so in a steady GPU animation this loop does no work.
        if (!shape || !shape->Geometry() || !shape->Geometry()->InternalBindPose)
            continue;

        WritelnLog("",
                   "Shape {} (geometry: {}, scene: {}) was doing skinned animation on CPU, now it will do it on GPU.\n"
                   "  This may happen if you started animating it before rendering context was initialized, or if you "
                   "toggle CastShadows at run-time.\n"
                   "  This requires to reinitialize the Geometry.InternalXxx data, and shaders, so avoid changing this "
                   "too often at run-time to avoid performance hit.",
                   shape->NiceName(), shape->Geometry()->NiceName(), SceneName(Scene()));
        if (auto mesh = TSkinnedMesh::Of(*shape, Animation().MeshWarnings))
            mesh->RestoreBindPose();
    }
}

void TSkinNode::UpdateJointTexture()
{
    const std::span<const TMatrix4> matrices = InternalJointMatrix();
    // Without joints the texture is left alone, as an image would have no rows.
    if (matrices.empty())
        return;

    const auto height = static_cast<uint32_t>(matrices.size());
    TPixelTextureNode& texture = InternalJointTexture();
    TInternalRendererResource* resource = texture.InternalRendererResource();

    const TTarnImage& present = texture.FdImage.Value();
    // A new image is made when there is no resource to write to, or when the joint count has
    // changed. Otherwise FdImage keeps its earlier numbers and only the resource receives the new
    // ones, so do not read the current matrices from the field.
    if (!resource || uint32_t(present.Width()) != JointTextureWidth || uint32_t(present.Height()) != height) {
        const auto image = std::make_shared<TRGBAlphaFloatImage>(JointTextureWidth, height);
        // Each matrix is 64 bytes, just as much as a row of the image, so the whole array is
        // copied in one piece.
        std::memcpy(image->RawPixels(), matrices.data(), matrices.size_bytes());
        texture.FdImage.SetValue(image);
    }

    // An existing resource takes the numbers directly. Without one the texture is marked as not
    // loaded, so that the image set above is picked up.
    if (resource)
        resource->UpdateTextureContentsRgbaFloat(JointTextureWidth, height, matrices.data());
    else
        texture.SetIsTextureLoaded(false);
}

} // namespace tarn
