/*
 * Keeps a small X3D graph, a transform above one unlit wireframe box, in step with a given box.
 * The constructor builds and loads the graph once, and UpdateBox then changes only visibility,
 * translation and size. Box reads its answer back from those same nodes, so there is no second
 * copy to keep equal.
 */
#include "viewer/BoundingBoxScene.h"

#include "x3d/graph/RootNode.h"
#include "x3d/nodes/geometry3d/BoxNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"

namespace tarn {

TBoundingBoxScene::TBoundingBoxScene()
    : FTransform(MakeNode<TTransformNode>()), FBox(MakeNode<TBoxNode>()), FShape(MakeNode<TShapeNode>())
{
    auto material = MakeNode<TUnlitMaterialNode>();
    material->SetEmissiveColor({0, 1, 0});
    auto appearance = MakeNode<TAppearanceNode>();
    appearance->SetShadowCaster(false);
    appearance->SetMaterial(material);
    FShape->SetGeometry(FBox);
    FShape->SetShading(TShading::shWireframe);
    FShape->SetAppearance(appearance);
    FTransform->AddChildren(FShape);
    auto root = MakeNode<TX3DRootNode>();
    root->AddChildren(FTransform);
    Load(root);
}

TBoundingBoxScene::~TBoundingBoxScene() = default;

void TBoundingBoxScene::UpdateBox(const TBox3D& box)
{
    // Each frame asks again: only a change is sent, so that a still box rebuilds nothing.
    if (FShape->Visible() != !box.IsEmpty())
        FShape->SetVisible(!box.IsEmpty());
    // The hidden nodes keep the position and size of the last box shown, as an empty box has none
    // to give them.
    if (box.IsEmpty())
        return;
    if (FTransform->Translation() != box.Center())
        FTransform->SetTranslation(box.Center());
    if (FBox->Size() != box.Size())
        FBox->SetSize(box.Size());
}

TBox3D TBoundingBoxScene::Box() const
{
    // Visibility alone tells whether there is a box, because the nodes still hold old values while
    // hidden.
    return FShape->Visible() ? TBox3D::FromCenterSize(FTransform->Translation(), FBox->Size()) : TBox3D();
}

} // namespace tarn
