/*
 * Builds a gizmo from child transforms: a hidden box for picking, an icon on a billboard, and a
 * scene for line drawings that is added when the first drawing is loaded. Drawing and ray picking
 * go through the same distance test, so that what is too near to be drawn is not picked either.
 * Rendering also notes whether the projection is orthographic, and later ray tests rely on that
 * note.
 */
#include "renderer/components/EditorGizmo.h"

#include "base/component/Property.h"
#include "renderer/Scene.h"
#include "renderer/components/ImageTransform.h"
#include "renderer/components/Primitives.h"
#include "transform/behaviors/Billboard.h"
#include "transform/camera/Camera.h"
#include "transform/render/RenderParams.h"
#include "transform/render/RenderingCamera.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"

namespace tarn {
namespace {

/// Seen, but neither picked, hit, counted in the parent's box, nor casting shadows.
void MakeGizmoPart(TTarnTransform& part)
{
    part.InternalExcludeFromParentBoundingVolume = true;
    part.Pickable = false;
    part.Collides = false;
    part.CastShadows = false;
}

} // namespace

const TComponentClass& TInternalTarnEditorGizmo::StaticClass()
{
    static const auto description = DescribeComponent<TInternalTarnEditorGizmo, TTarnTransform>();
    return description;
}

TInternalTarnEditorGizmo::TInternalTarnEditorGizmo()
    : FSelect(Create<TTarnBox>()), FImage(Create<TTarnImageTransform>())
{
    SetTransient();
    FSelect.SetSize({1, 1, 1});
    // Must come before the lines that make the box pickable and count it in the parent's volume,
    // because it sets both the other way.
    MakeGizmoPart(FSelect);
    // Only the selection box is picked, and counts in the box of the object.
    FSelect.Visible = false;
    FSelect.Pickable = true;
    FSelect.InternalExcludeFromParentBoundingVolume = false;
    Add(FSelect);

    FImage.SetSize({1, 1});
    FImage.SetMipmaps(true);
    // No icon until SetIconUrl gets a URL that is not empty.
    FImage.SetExists(false);
    MakeGizmoPart(FImage);
    Add(FImage);
    auto& billboard = FImage.Create<TTarnBillboard>();
    billboard.AxisOfRotation = {};
    FImage.AddBehavior(billboard);
}

void TInternalTarnEditorGizmo::SetIconUrl(const std::string& url)
{
    FImage.SetUrl(url);
    FImage.SetExists(!url.empty());
}

TInternalTarnEditorGizmo::~TInternalTarnEditorGizmo() = default;

// Points are taken two by two: four points give the segments 0-1 and 2-3, with no line from 1 to
// 2. The returned coordinates are the node that the shape uses, so a caller can start with no
// points and set them later without building a new shape.
TInternalTarnEditorGizmo::TLines TInternalTarnEditorGizmo::LinesShape(std::vector<TVector3> points)
{
    static const TTarnColorRGB gizmoColor = HexToColorRGB("FC9C2D");

    auto coordinates = MakeNode<TCoordinateNode>();
    coordinates->SetPoint(std::move(points));
    auto lines = MakeNode<TLineSetNode>();
    lines->SetMode(TLineMode::lmPair);
    lines->SetCoord(coordinates);
    // An unlit material with only an emissive colour looks the same whatever lights the world has.
    auto material = MakeNode<TUnlitMaterialNode>();
    material->SetEmissiveColor(gizmoColor);
    auto appearance = MakeNode<TAppearanceNode>();
    appearance->SetMaterial(material);
    auto shape = MakeNode<TShapeNode>();
    shape->SetAppearance(appearance);
    shape->SetGeometry(lines);
    return {std::move(shape), std::move(coordinates)};
}

void TInternalTarnEditorGizmo::LoadVisualization(TNodePtr<TX3DRootNode> root)
{
    // The scene is made on the first call and reused afterwards, so a gizmo without a drawing has
    // no scene, and a second call does not add another child.
    if (!FScene) {
        FScene = &Create<TTarnScene>();
        FScene->SetTransient();
        MakeGizmoPart(*FScene);
        Add(*FScene);
    }
    FScene->Load(std::move(root));
}

TVector3 TInternalTarnEditorGizmo::SelectBoxTranslation() const
{
    return FSelect.Translation();
}

void TInternalTarnEditorGizmo::SetSelectBoxTranslation(const TVector3& translation)
{
    FSelect.SetTranslation(translation);
}

bool TInternalTarnEditorGizmo::ShouldGizmoBeRendered(bool isProjectionOrthographic, const TVector3& selfPosition,
                                                     const TVector3& renderingCameraPosition)
{
    // Compares squared lengths, which saves a square root and works because the limit is 1. A
    // distance of 0.5 gives 0.25 and hides the gizmo, exactly 1 still hides it, and 2 gives 4 and
    // shows it. Both positions must be in the same space.
    return isProjectionOrthographic || (selfPosition - renderingCameraPosition).LengthSqr() > 1;
}

TBox3D TInternalTarnEditorGizmo::LocalBoundingBox() const
{
    // Tests a count, not a flag, so the gizmo stays out until every raise has been taken back.
    return GizmosExcludedFromBoundingBox > 0 ? TBox3D() : TTarnTransform::LocalBoundingBox();
}

void TInternalTarnEditorGizmo::LocalRender(TRenderParams& params)
{
    const TTarnCamera* camera = params.RenderingCamera->Camera;
    // Stored before the distance test, so that picking learns the projection even when the gizmo
    // is not drawn. A missing camera counts as not orthographic.
    FLastIsProjectionOrthographic = camera && camera->ProjectionType() == TProjectionType::ptOrthographic;
    const TVector3 position = params.Transformation->Transform.MultPoint(TVector3());
    if (ShouldGizmoBeRendered(FLastIsProjectionOrthographic, position, params.RenderingCamera->View.Translation))
        TTarnTransform::LocalRender(params);
}

std::optional<TRayCollision> TInternalTarnEditorGizmo::LocalRayCollision(const TVector3& origin,
                                                                         const TVector3& direction,
                                                                         TTriangleIgnoreFunc ignore)
{
    // The ray comes in the gizmo's own space, so the gizmo sits at zero and the ray's origin
    // stands in for the camera. Until the first rendering the flag is false and the distance rule
    // applies.
    if (!ShouldGizmoBeRendered(FLastIsProjectionOrthographic, TVector3(), origin))
        return std::nullopt;
    return TTarnTransform::LocalRayCollision(origin, direction, ignore);
}

} // namespace tarn
