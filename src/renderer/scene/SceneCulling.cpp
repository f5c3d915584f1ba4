/*
 * Decides which shapes of a scene one rendering walk visits, by frustum, distance or a test that
 * the scene supplies. The caller can reject the whole scene first with ScenePossiblyVisible, then
 * walk the rest with EnumerateVisibleShapes. With an octree the work has two steps: the shapes
 * that pass get a fresh stamp, and a walk of the graph then picks those that bear it, which keeps
 * the order of the graph.
 */
#include "renderer/scene/SceneCulling.h"

#include "renderer/Scene.h"
#include "renderer/pipeline/GLShape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "scene/spatial/ShapeOctree.h"
#include "transform/render/RenderParams.h"

namespace tarn {

// Only the pointer to the frustum is kept, so the frustum must outlive this object.
TSceneCulling::TSceneCulling(TTarnScene& scene, const TRenderParams& params)
    : FScene(scene), FFrustum(params.Frustum), FCameraPosition(params.LocalCameraPosition())
{}

bool TSceneCulling::ScenePossiblyVisible() const
{
    if (FScene.SceneFrustumCulling && FFrustum && !FFrustum->Box3DCollisionPossibleSimple(FScene.LocalBoundingBox()))
        return false;
    return SceneNearEnough();
}

bool TSceneCulling::SceneNearEnough() const
{
    const double reach = FScene.DistanceCulling;
    if (reach <= 0)
        return true;

    // An empty box counts as out of reach. Squares are compared, so a reach of 50 admits squared
    // distances up to 2500.
    const TBox3D box = FScene.LocalBoundingBoxNoChildren();
    return !box.IsEmpty() && box.PointDistanceSqr(FCameraPosition) <= reach * reach;
}

bool TSceneCulling::ShapeNearEnough(TShape& shape) const
{
    // The shadow volume of a scene that is closed as a whole needs all its shapes.
    if (FScene.DistanceCulling <= 0 ||
        (FScene.InternalCastingShadowVolumesNow() && FScene.EffectiveWholeSceneManifold()))
        return true;

    // The radius widens the reach, so a shape stays until its whole sphere is beyond it: with a
    // culling distance of 100 and a radius of 5, the centre may be 105 away.
    const double reach = double{FScene.DistanceCulling} + shape.BoundingSphereRadius();
    return (shape.BoundingSphereCenter() - FCameraPosition).LengthSqr() <= reach * reach;
}

// The frustum must not be null when ShapeFrustumCulling is on; both ways here from
// EnumerateVisibleShapes have ruled that out.
bool TSceneCulling::ShapePossiblyVisible(TShape& shape) const
{
    return (!FScene.ShapeFrustumCulling || FFrustum->Box3DCollisionPossibleSimple(shape.BoundingBox())) &&
           ShapeNearEnough(shape);
}

uint64_t TSceneCulling::StampVisibleShapes(const TShapeOctree& octree) const
{
    static uint64_t lastStamp = 0;
    const uint64_t stamp = ++lastStamp;

    octree.EnumerateCollidingOctreeItems(*FFrustum, [&](uint32_t item, bool collidesForSure) {
        auto& shape = static_cast<TGLShape&>(*octree.ShapesList()[item]);
        // The octree may report a shape more than once, and one that has the stamp is not tested
        // again. When the octree is sure of the collision, only the distance is left to test.
        if (shape.PassedCullingStamp != stamp &&
            (collidesForSure ? ShapeNearEnough(shape) : ShapePossiblyVisible(shape)))
            shape.PassedCullingStamp = stamp;
    });
    return stamp;
}

void TSceneCulling::EnumerateVisibleShapes(TFunctionRef<void(TGLShape&)> visit) const
{
    const auto visitIf = [&](auto passes) {
        for (TShape* listed : FScene.Shapes().TraverseList(ActiveVisibleShapes))
            if (auto& shape = static_cast<TGLShape&>(*listed); passes(shape))
                visit(shape);
    };

    // The order of the cases matters: the scene's own test replaces all others, and without a
    // frustum the distance is not tested either.
    if (FScene.InternalVisibilityTest)
        visitIf(FScene.InternalVisibilityTest);
    else if (!FFrustum)
        visitIf([](TShape&) { return true; });
    else if (const TShapeOctree* octree = FScene.ShapeFrustumCulling ? FScene.InternalOctreeForCulling() : nullptr)
        visitIf([stamp = StampVisibleShapes(*octree)](TGLShape& shape) { return shape.PassedCullingStamp == stamp; });
    else
        visitIf([&](TShape& shape) { return ShapePossiblyVisible(shape); });
}

} // namespace tarn
