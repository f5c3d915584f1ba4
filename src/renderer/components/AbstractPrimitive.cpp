/*
 * Shows a primitive through an inner scene that holds a single Shape node. The setters keep their
 * values in fields and alter the nodes of that scene in place, so it is loaded only once, in the
 * constructor. Color, material kind and textures all pass through `UpdateMaterialNode`, while
 * collisions, render options and effects are handed to the scene. The geometry comes separately,
 * through `SetGeometry`.
 */
#include "renderer/components/AbstractPrimitive.h"

#include "base/component/Property.h"
#include "math/persistent/ValueProperties.h"
#include "renderer/Scene.h"
#include "transform/Behavior.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureTransformNode.h"

namespace tarn {

const TComponentClass& TTarnAbstractPrimitive::StaticClass()
{
    using T = TTarnAbstractPrimitive;
    // Built on the first call and shared by all later ones.
    static const auto description = DescribeComponent<T, TTarnTransform>({
        Property<&T::Material, &T::SetMaterial>("Material").WithDefault(TPrimitiveMaterial::pmPhysical).Basic(),
        Property<&T::Texture, &T::SetTexture>("Texture").Basic(),
        Property<&T::TextureNormalMap, &T::SetTextureNormalMap>("TextureNormalMap").Basic(),
        Property<&T::PreciseCollisions, &T::SetPreciseCollisions>("PreciseCollisions").WithDefault(false).Basic(),
        SubComponentProperty<&T::RenderOptions>("RenderOptions").Basic(),
        ColorProperty<&T::Color, &T::SetColor>("ColorPersistent", {1, 1, 1, 1}).Basic(),
        VectorProperty<&T::TextureScale, &T::SetTextureScale>("TextureScalePersistent", {1, 1}).Basic(),
    });
    return description;
}

TTarnAbstractPrimitive::TTarnAbstractPrimitive()
    : FScene(Create<TTarnScene>()), FAppearance(MakeNode<TAppearanceNode>()), FShape(MakeNode<TShapeNode>()),
      FTextureTransform(MakeNode<TTextureTransformNode>())
{
    FScene.SetTransient();
    Add(FScene);
    FShape->SetAppearance(FAppearance);
    // The root goes to the scene, but the shape, appearance and texture transform stay in fields:
    // later setters reach the loaded graph through them. The material is set up before loading, so
    // the scene starts with a complete appearance. There is no geometry yet.
    auto root = MakeNode<TX3DRootNode>();
    root->AddChildren(FShape);
    UpdateMaterialNode();
    FScene.Load(std::move(root));
}

TTarnAbstractPrimitive::~TTarnAbstractPrimitive() = default;

void TTarnAbstractPrimitive::SetMaterial(TPrimitiveMaterial material)
{
    // `exchange` stores the new value and returns the old one, so the field is already current
    // when `UpdateMaterialNode` reads it, and setting an equal value costs nothing.
    if (std::exchange(FMaterial, material) != material)
        UpdateMaterialNode();
}

void TTarnAbstractPrimitive::SetColor(const TTarnColor& color)
{
    if (std::exchange(FColor, color) != color)
        UpdateMaterialNode();
}

void TTarnAbstractPrimitive::SetTexture(std::string url)
{
    // Compared before the move, which would leave nothing dependable in `url` to compare.
    if (url != FBaseTexture.Url) {
        FBaseTexture.Url = std::move(url);
        UpdateMaterialNode();
    }
}

void TTarnAbstractPrimitive::SetTextureNormalMap(std::string url)
{
    if (url != FNormalMapTexture.Url) {
        FNormalMapTexture.Url = std::move(url);
        UpdateMaterialNode();
    }
}

void TTarnAbstractPrimitive::SetTextureScale(const TVector2& scale)
{
    if (std::exchange(FTextureScale, scale) == scale)
        return;
    // A scale of 1 needs no transform, so the node is detached but kept for reuse. Going from {2,
    // 2} to {1, 1} leaves the old 2 in it, which does no harm, as the scale is set anew before the
    // node is attached again.
    if (scale == TVector2{1, 1}) {
        FAppearance->SetTextureTransform({});
    } else {
        FTextureTransform->SetScale(scale);
        FAppearance->SetTextureTransform(FTextureTransform);
    }
}

void TTarnAbstractPrimitive::SetPreciseCollisions(bool precise)
{
    FPreciseCollisions = precise;
    FScene.SetPreciseCollisions(precise);
}

TTarnRenderOptions& TTarnAbstractPrimitive::RenderOptions() const
{
    return FScene.RenderOptions();
}

void TTarnAbstractPrimitive::SetEffects(std::span<TEffectNode* const> effects)
{
    FScene.SetEffects(effects);
}

void TTarnAbstractPrimitive::ColliderMesh(const TTriangleEvent& visit)
{
    FScene.ColliderMesh(visit);
}

TNodeRef TTarnAbstractPrimitive::InternalBuildNodeInside() const
{
    // A copy, so that changes to the returned node do not reach the shape shown here.
    return DeepCopy(*FShape);
}

// Leaves the appearance as it is and does not notify the collider, which is the separate task of
// `UpdateCollider`.
void TTarnAbstractPrimitive::SetGeometry(const TNodePtr<TAbstractGeometryNode>& geometry)
{
    FShape->SetGeometry(geometry);
}

void TTarnAbstractPrimitive::UpdateCollider()
{
    // Without a collider there is nothing to notify.
    if (TTarnBehavior* collider = CachedCollider())
        collider->ParentContentChanged();
}

void TTarnAbstractPrimitive::UpdateMaterialNode()
{
    // Passes every field that matters to the material, so it makes no difference which one
    // changed, but a setter must store its value before calling.
    CommonUpdateMaterialNode(FMaterial, FColor, *FAppearance, FBaseTexture, FNormalMapTexture);
}

} // namespace tarn
