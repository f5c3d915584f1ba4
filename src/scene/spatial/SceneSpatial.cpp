/*
 * Answers collision and picking queries for a scene, from octrees of its shapes when those are in
 * use and otherwise from the scene's bounding box alone. One octree holds the visible shapes, for
 * rendering and the pointing device, and the other the collidable ones, for movement. Both are
 * built on first demand and freed on request, so queries go through the getters, where null means
 * falling back to the box. Freeing the rendering octree also notes the frame, which keeps culling
 * from rebuilding it while the scene is animated.
 */
#include "scene/spatial/SceneSpatial.h"

#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "base/time/FramesPerSecond.h"
#include "base/time/Profiler.h"
#include "scene/SceneCore.h"
#include "scene/changes/ChangeLog.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "scene/spatial/ShapeOctree.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"

namespace tarn {

namespace {

constexpr TOctreeLimits ShapeOctreeLimits = {.MaxDepth = 5, .LeafCapacity = 10};

/// For so many frames after a change a scene counts as animated. Animations need not advance in each frame.
constexpr int64_t RestingFrames = 8;

std::unique_ptr<TShapeOctree> CreateShapeOctree(TTarnSceneCore& scene, TShapeFilter filter, std::string_view name,
                                                bool drawnTriangles)
{
    // Raised while the octree is built and put back when the function is left, by an exception
    // too.
    const TScopedValue dirty(scene.InternalDirty, scene.InternalDirty + 1);

    // Not the scene's own box, which is empty for as long as the scene does not exist.
    TBox3D box;
    for (TShape* shape : scene.Shapes().TraverseList(ActiveShapes))
        box.Include(shape->BoundingBox());

    // The box spans all active shapes, whichever of them `filter` lets in.
    auto octree =
        std::make_unique<TShapeOctree>(ShapeOctreeLimits, box, scene.Shapes().TraverseList(filter), drawnTriangles);
    if (LogChanges)
        WritelnLog("X3D changes (octree)", "{} updated", name);
    return octree;
}

} // namespace

TSceneSpatial::TSceneSpatial(TTarnSceneCore& scene) : FScene(scene), FUsesOctrees(TarnDesignMode()) {}

TSceneSpatial::~TSceneSpatial() = default;

void TSceneSpatial::SetPreciseCollisions(bool precise)
{
    FPreciseCollisions = precise;
    // Octrees are given up only on the change from used to unused; in design mode they stay,
    // whatever `precise` says. Switching them on builds nothing yet.
    const bool hadOctrees = std::exchange(FUsesOctrees, precise || TarnDesignMode());
    if (hadOctrees && !FUsesOctrees) {
        FreeOctrees();
        FScene.Shapes().Traverse([](TShape& shape) { shape.FreeOctreeTriangles(); });
    }
}

TShapeOctree* TSceneSpatial::OctreeRendering()
{
    // With octrees out of use this stays null, as `SetPreciseCollisions` has freed what there was.
    if (FUsesOctrees && !FOctreeRendering)
        FOctreeRendering = CreateShapeOctree(FScene, ActiveVisibleShapes, "OctreeRendering", true);
    return FOctreeRendering.get();
}

TShapeOctree* TSceneSpatial::OctreeForCulling()
{
    // After a change in frame 100, frames up to 108 take the octree only if something else has
    // built it since, and frame 109 may build it again. A scene that has never changed counts as
    // resting.
    const bool resting = !FLastChangeFrameId || TFramesPerSecond::FrameId() - *FLastChangeFrameId > RestingFrames;
    return resting ? OctreeRendering() : FOctreeRendering.get();
}

TShapeOctree* TSceneSpatial::OctreeDynamicCollisions()
{
    if (FUsesOctrees && !FOctreeDynamicCollisions)
        FOctreeDynamicCollisions = CreateShapeOctree(FScene, ActiveCollidableShapes, "OctreeDynamicCollisions", false);
    return FOctreeDynamicCollisions.get();
}

void TSceneSpatial::PrepareOctrees()
{
    if (!FUsesOctrees)
        return;

    // Does ahead of time what the first queries would otherwise have to wait for, down to the
    // triangles of the collidable shapes.
    OctreeRendering();
    OctreeDynamicCollisions();

    const TProfilerScope profile("Creating ssTriangles octrees for all shapes");
    FScene.Shapes().Traverse([](TShape& shape) { shape.RequireOctreeTriangles(); }, {.OnlyCollidable = true});
}

void TSceneSpatial::FreeOctrees()
{
    FreeOctreeRendering();
    FOctreeDynamicCollisions.reset();
}

void TSceneSpatial::FreeOctreeRendering()
{
    FOctreeRendering.reset();
    // Noted even if there was no octree to free, so a steady run of changes keeps putting the
    // rebuild off.
    FLastChangeFrameId = TFramesPerSecond::FrameId();
}

std::optional<THeightCollision> TSceneSpatial::HeightCollision(const TVector3& position, const TVector3& gravityUp,
                                                               TTriangleIgnoreFunc ignore)
{
    if (const TShapeOctree* octree = OctreeDynamicCollisions())
        return octree->HeightCollision(position, gravityUp, {ignore});

    // Height is measured by a ray against `gravityUp`. A hit on the box has no triangle to report.
    if (const auto hit = FScene.LocalBoundingBoxNoChildren().TryRayClosestIntersection({position, -gravityUp}))
        return THeightCollision{hit->Distance, std::nullopt};
    return std::nullopt;
}

// Treats the scene's box as solid, yet lets out whatever is already in it. The mover is a sphere
// if the move has a radius, else a box.
bool TSceneSpatial::SolidBoxAllows(const TMove& move) const
{
    const TBox3D box = FScene.LocalBoundingBoxNoChildren();
    const bool wasInside = move.Radius ? box.SphereCollision(move.OldPos, *move.Radius) : box.Collides(move.OldBox);
    const bool endsInside = move.Radius ? box.SphereCollision(move.NewPos, *move.Radius) : box.Collides(move.NewBox);

    // A move that ends outside is fine if it began inside. If it began outside, it must not have
    // passed through the box on the way, as a fast one could.
    if (!endsInside)
        return wasInside || !box.SegmentCollision(move.OldPos, move.NewPos);
    if (!wasInside)
        return false;

    const TVector3 middle = FScene.OutsideToLocal(FScene.Middle());
    // Within the box a move may not lead closer to the middle: from distance 2 to 3 is allowed,
    // from 3 to 2 is not. The middle is brought into local coordinates first, those of the move.
    return (move.NewPos - middle).LengthSqr() >= (move.OldPos - middle).LengthSqr();
}

bool TSceneSpatial::MoveCollision(const TMove& move, TTriangleIgnoreFunc ignore)
{
    const TShapeOctree* octree = OctreeDynamicCollisions();
    return octree ? octree->MoveCollision(move, {ignore}) : SolidBoxAllows(move);
}

std::optional<TVector3> TSceneSpatial::SlidingMoveCollision(const TMove& move, TTriangleIgnoreFunc ignore)
{
    if (const TShapeOctree* octree = OctreeDynamicCollisions())
        return octree->SlidingMoveCollision(move, {ignore});
    // The box offers no sliding: the move is made in full or not at all.
    return SolidBoxAllows(move) ? std::optional(move.NewPos) : std::nullopt;
}

bool TSceneSpatial::SegmentCollision(const TVector3& pos1, const TVector3& pos2, TTriangleIgnoreFunc ignore)
{
    if (const TShapeOctree* octree = OctreeDynamicCollisions())
        return octree->IsSegmentCollision(pos1, pos2, {.Ignored = {ignore}});
    // `ignore` judges triangles, so it has no say when the box answers; the same holds for the
    // queries below.
    return FScene.LocalBoundingBoxNoChildren().SegmentCollision(pos1, pos2);
}

bool TSceneSpatial::SphereCollision(const TVector3& center, float radius, TTriangleIgnoreFunc ignore)
{
    if (const TShapeOctree* octree = OctreeDynamicCollisions())
        return octree->SphereCollision(center, radius, {ignore}).has_value();
    return FScene.LocalBoundingBoxNoChildren().SphereCollision(center, radius);
}

bool TSceneSpatial::SphereCollision2D(const TVector2& center, float radius, TTriangleIgnoreFunc ignore)
{
    if (const TShapeOctree* octree = OctreeDynamicCollisions())
        return octree->SphereCollision2D(center, radius, {ignore}).has_value();
    return FScene.LocalBoundingBoxNoChildren().SphereCollision2D(center, radius);
}

bool TSceneSpatial::PointCollision2D(const TVector2& point, TTriangleIgnoreFunc ignore)
{
    if (const TShapeOctree* octree = OctreeDynamicCollisions())
        return octree->PointCollision2D(point, {ignore}).has_value();
    return FScene.LocalBoundingBoxNoChildren().Contains2D(point);
}

bool TSceneSpatial::BoxCollision(const TBox3D& box, TTriangleIgnoreFunc ignore)
{
    if (const TShapeOctree* octree = OctreeDynamicCollisions())
        return octree->BoxCollision(box, {ignore}).has_value();
    return FScene.LocalBoundingBoxNoChildren().Collides(box);
}

namespace {

/// Passes through the shapes that are hidden, as well as through the triangles that the caller ignores.
struct TDrawnTriangles {
    TTriangleIgnoreFunc AlsoIgnored;

    bool Ignores(const TTriangle& triangle) const
    {
        const TAbstractShapeNode* node = triangle.InternalShape->Node();
        // A shape without a node counts as visible. `AlsoIgnored` may be unset and is tested
        // before it is called.
        return (node && !node->Visible()) || (AlsoIgnored && AlsoIgnored(triangle));
    }
};

} // namespace

std::optional<TRayCollision> TSceneSpatial::RayCollision(const TRay& ray, TTriangleIgnoreFunc ignore)
{
    const auto collision = [&](const auto& hit, const std::optional<TTriangle>& triangle) {
        return TRayCollision{{{&FScene, hit.Point, triangle, ray.Origin, ray.Direction}}, hit.Distance};
    };

    // A pointing device picks what is drawn: the children of a Collision, never its proxy, whatever it collides with,
    // and no shape that is hidden.
    if (const TShapeOctree* octree = OctreeRendering()) {
        // Has to outlive the query, which gets its address through `Bind`.
        const TDrawnTriangles drawn{ignore};
        if (const auto hit = octree->RayCollision(ray, {.Ignored = {Bind<&TDrawnTriangles::Ignores>(&drawn)}}))
            return collision(*hit, hit->Triangle);
    } else if (const auto entrance = FScene.LocalBoundingBoxNoChildren().TryRayEntrance(ray)) {
        // Tried only when there is no octree. A ray that misses all triangles in the octree hits
        // nothing, even if it crosses the box.
        return collision(*entrance, std::nullopt);
    }
    return std::nullopt;
}

} // namespace tarn
