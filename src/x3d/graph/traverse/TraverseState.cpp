/*
 * Answers what the state gathered on the way to a shape means for it, such as which material,
 * texture and blending apply and whether its faces are mirrored, and runs the stack that holds
 * such states during a walk. A null ShapeNode stands for VRML 1.0, where the material comes from
 * the state's own nodes instead of an Appearance. The stack also counts visits, so that heavy
 * reuse of nodes cannot make a walk endless.
 */
#include "x3d/graph/traverse/TraverseState.h"

#include "base/Log.h"
#include "x3d/cache/InlinedModels.h"
#include "x3d/graph/Node.h"
#include "x3d/nodes/instantreality/CommonSurfaceShaderNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/shape/AbstractMaterialNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/tarnengine/SkinNode.h"
#include "x3d/nodes/texturing/AbstractTextureNode.h"
#include "x3d/nodes/vrml1/MaterialNode_1.h"

#include <unordered_set>

namespace tarn {

// The sensors are treated apart from the rest: the list keeps its own nodes and takes only the
// transformation that goes with them.
void TX3DGraphTraverseState::AssignTransform(const TX3DGraphTraverseState& source)
{
    Transformation = source.Transformation;
    PointingDeviceSensors.AssignTransform(source.PointingDeviceSensors);
    ClipPlanes = source.ClipPlanes;
    Effects = source.Effects;
}

// Comparing the pointers first spares comparing matrices that copies share; a missing texture
// transformation still equals an explicit identity. `ignoreTransform` does not extend to the
// texture transformation.
bool TX3DGraphTraverseState::Equals(const TX3DGraphTraverseState& other, bool ignoreTransform) const
{
    return ShapeNode == other.ShapeNode && LocalFog == other.LocalFog && VRML1State == other.VRML1State &&
           (ignoreTransform || PerfectlyEquals(Transform(), other.Transform())) &&
           (FVrml1TextureTransform == other.FVrml1TextureTransform ||
            PerfectlyEquals(Vrml1TextureTransform(), other.Vrml1TextureTransform()));
}

const TMatrix4& TX3DGraphTraverseState::Vrml1TextureTransform() const
{
    static const TMatrix4 identity = TMatrix4::Identity();
    return FVrml1TextureTransform ? *FVrml1TextureTransform : identity;
}

void TX3DGraphTraverseState::MultVrml1TextureTransform(const TMatrix4& transform)
{
    // Makes a new matrix because copies of this state may hold the old one.
    FVrml1TextureTransform = std::make_shared<const TMatrix4>(Vrml1TextureTransform() * transform);
}

TMaterialInfo* TX3DGraphTraverseState::MaterialInfo() const
{
    if (!ShapeNode)
        return &VRML1State.Material().MaterialInfo(0);
    if (!Appearance)
        return nullptr;
    // The shader goes before the material; an Appearance with neither gets the fallback, while a
    // shape without an Appearance gets null.
    if (TCommonSurfaceShaderNode* shader = Appearance->InternalCommonSurfaceShader())
        return &shader->MaterialInfo();
    if (TAbstractMaterialNode* material = Appearance->Material())
        return &material->MaterialInfo();
    return &TAppearanceNode::InternalFallbackMaterialInfo();
}

TMainTexture TX3DGraphTraverseState::MainTexture(TAbstractGeometryNode* geometry) const
{
    const TMaterialInfo* material = MaterialInfo();
    return material ? material->MainTexture(Appearance, VRML1State, geometry) : TMainTexture{};
}

TTextureReplaces TX3DGraphTraverseState::MaterialReplacedBy(const TAbstractTextureNode& texture) const
{
    // Only the older versions' own materials: VRML 1.0 and the materials that came with X3D 4 always multiply.
    const TX3DNode* material = Appearance ? Appearance->FdMaterial.Value() : nullptr;
    if (!ShapeNode || !Appearance || Appearance->InternalCommonSurfaceShader())
        return {};
    // Unlit, the older versions show a texture of colour in place of the colours of the vertices alone.
    if (!material)
        return {.DiffuseColor = TextureReplaces(Version, texture.ComponentsData()).DiffuseColor};
    if (!(material->Is<TMaterialNode>() || material->Is<TTwoSidedMaterialNode>()))
        return {};
    return TextureReplaces(Version, texture.ComponentsData());
}

TBlendModeNode* TX3DGraphTraverseState::BlendMode() const
{
    return Appearance ? Appearance->BlendMode() : nullptr;
}

bool TX3DGraphTraverseState::SkinnedAnimatedShape() const
{
    return Skin && ShapeNode && Skin->Animates(*ShapeNode);
}

bool TX3DGraphTraverseState::MirrorsFaces(const TMatrix4& placement, bool drawn) const
{
    bool jointsMirror = false;
    if (SkinnedAnimatedShape() && Skin->InternalJointsMirror()) {
        // A skin on the CPU has moved the vertices of the arrays themselves, and keeps their bind pose aside.
        const TAbstractGeometryNode* geometry = ShapeNode->Geometry();
        jointsMirror = drawn || (geometry && geometry->InternalBindPose);
    }
    // Two mirrorings cancel out: a mirrored placement with mirroring joints leaves the faces as
    // they were. The joints count only if drawing applies them or the vertices have already been
    // moved.
    return placement.Mirrors() != jointsMirror;
}

void TX3DGraphTraverseStateStack::Push(const TX3DGraphTraverseState& state)
{
    // States above the count stay allocated for later pushes. Each has its own allocation, so a
    // reference to a lower state stays valid when the vector grows, as a walk needs while it is
    // among the children.
    if (FCount == FStates.size())
        FStates.push_back(std::make_unique<TX3DGraphTraverseState>(state));
    else
        *FStates[FCount] = state;
    ++FCount;
}

namespace {

/// The distinct nodes that walks from the node may meet, the node included; those of a file that Inlines copy, once.
uint64_t ActiveNodesCount(TX3DNode& root)
{
    std::unordered_set<const TX3DNode*> met = {&root};
    TModelsMet models;
    models.Again(root);
    std::vector<TX3DNode*> toVisit = {&root};
    while (!toVisit.empty()) {
        TX3DNode& node = *toVisit.back();
        toVisit.pop_back();
        node.DirectEnumerateActive([&](TX3DNode& child) {
            // A repeated model is counted as one node but not entered. The order matters: a node
            // met before is never put to `models` a second time.
            if (met.insert(&child).second && !models.Again(child))
                toVisit.push_back(&child);
            return false;
        });
    }
    return met.size();
}

} // namespace

// The nodes are counted only once a walk has used up its first allowance, so small walks never pay
// for it. FSizedBy is cleared as it is used, so the recursion happens once, and that node must
// live until then. If the cap stays at 3, three calls succeed, the fourth warns and raises the
// count to 4, and later ones fail silently.
bool TX3DGraphTraverseStateStack::CountVisit()
{
    if (FVisits < FMaxVisits) {
        ++FVisits;
        return true;
    }
    if (FVisits == FMaxVisits && FSizedBy) {
        FMaxVisits = TraverseVisitsCapOf(ActiveNodesCount(*std::exchange(FSizedBy, nullptr)));
        return CountVisit();
    }
    if (FVisits == FMaxVisits) {
        ++FVisits;
        WarnOfVisits();
    }
    return false;
}

void TX3DGraphTraverseStateStack::WarnOfVisits()
{
    // A flag shared through the model keeps several stacks from repeating the warning; without
    // one, the stack's own flag serves.
    if (!(FSharedVisitsWarned ? *FSharedVisitsWarned : FVisitsWarned).First())
        return;
    WritelnWarning(FVisitsCategory,
                   "The model reaches its nodes along more than {} paths, by using them again and again; only the "
                   "first ones are taken into account",
                   FMaxVisits);
}

} // namespace tarn
