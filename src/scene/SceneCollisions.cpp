// The scene's answers to collision queries: its own geometry, joined with its child transforms.

#include "scene/SceneCore.h"
#include "scene/SceneParts.h"

namespace tarn {

// The setting and the octrees live in `FParts->Spatial`; the accessors here only pass requests on.
bool TTarnSceneCore::PreciseCollisions() const
{
    return FParts->Spatial.PreciseCollisions();
}

void TTarnSceneCore::SetPreciseCollisions(bool precise)
{
    FParts->Spatial.SetPreciseCollisions(precise);
}

bool TTarnSceneCore::UseInternalOctreeCollisions() const
{
    return FParts->Spatial.UsesOctrees();
}

TShapeOctree* TTarnSceneCore::InternalOctreeRendering()
{
    return FParts->Spatial.OctreeRendering();
}

TShapeOctree* TTarnSceneCore::InternalOctreeForCulling()
{
    return FParts->Spatial.OctreeForCulling();
}

TShapeOctree* TTarnSceneCore::InternalOctreeCollisions()
{
    // Of the octrees there, this is the one for dynamic collisions, not the one for rendering or
    // culling.
    return FParts->Spatial.OctreeDynamicCollisions();
}

std::optional<THeightCollision>
TTarnSceneCore::LocalHeightCollision(const TVector3& position, const TVector3& gravityUp, TTriangleIgnoreFunc ignore)
{
    const auto inChildren = TTarnTransform::LocalHeightCollision(position, gravityUp, ignore);
    const auto own = FParts->Spatial.HeightCollision(position, gravityUp, ignore);
    // The smaller height above the ground wins, as that is the surface nearest below the position.
    // With 2 for the scene and 1.5 for a child, the child's is returned. On a tie, or when the
    // scene has no hit, the children's answer is taken, which may itself be empty.
    return own && (!inChildren || own->AboveHeight < inChildren->AboveHeight) ? own : inChildren;
}

bool TTarnSceneCore::LocalMoveCollision(const TMove& move, TTriangleIgnoreFunc ignore)
{
    // True means that the move is allowed, the reverse of the yes-or-no queries below, so the
    // scene and its children must both agree.
    return FParts->Spatial.MoveCollision(move, ignore) && TTarnTransform::LocalMoveCollision(move, ignore);
}

std::optional<TVector3> TTarnSceneCore::LocalSlidingMoveCollision(const TMove& move, TTriangleIgnoreFunc ignore)
{
    const auto end = FParts->Spatial.SlidingMoveCollision(move, ignore);
    return end && TTarnTransform::LocalMoveCollision(move, ignore) ? end : std::nullopt;
}

bool TTarnSceneCore::LocalSegmentCollision(const TVector3& pos1, const TVector3& pos2, TTriangleIgnoreFunc ignore,
                                           bool lineOfSight)
{
    // `lineOfSight` matters only to the children; the scene's own geometry is tested the same way
    // with or without it. The children are not asked once the scene itself is hit.
    return FParts->Spatial.SegmentCollision(pos1, pos2, ignore) ||
           TTarnTransform::LocalSegmentCollision(pos1, pos2, ignore, lineOfSight);
}

bool TTarnSceneCore::LocalSphereCollision(const TVector3& center, float radius, TTriangleIgnoreFunc ignore)
{
    return FParts->Spatial.SphereCollision(center, radius, ignore) ||
           TTarnTransform::LocalSphereCollision(center, radius, ignore);
}

bool TTarnSceneCore::LocalSphereCollision2D(const TVector2& center, float radius, TTriangleIgnoreFunc ignore,
                                            TCollisionDetails* details)
{
    // The scene's own geometry goes first, so when both are hit the details name this scene and
    // the children are never queried.
    if (!FParts->Spatial.SphereCollision2D(center, radius, ignore))
        return TTarnTransform::LocalSphereCollision2D(center, radius, ignore, details);

    // Details are optional. What they held before is replaced by this scene alone.
    if (details)
        *details = {this};
    return true;
}

bool TTarnSceneCore::LocalPointCollision2D(const TVector2& point, TTriangleIgnoreFunc ignore)
{
    return FParts->Spatial.PointCollision2D(point, ignore) || TTarnTransform::LocalPointCollision2D(point, ignore);
}

bool TTarnSceneCore::LocalBoxCollision(const TBox3D& box, TTriangleIgnoreFunc ignore)
{
    // As with the sphere and the point, one hit is enough and it does not matter which, so the
    // search may stop at the first.
    return FParts->Spatial.BoxCollision(box, ignore) || TTarnTransform::LocalBoxCollision(box, ignore);
}

std::optional<TRayCollision> TTarnSceneCore::LocalRayCollision(const TVector3& origin, const TVector3& direction,
                                                               TTriangleIgnoreFunc ignore)
{
    // Both are always queried, since a hit on the scene does not rule out a nearer one on a child.
    auto own = FParts->Spatial.RayCollision({origin, direction}, ignore);
    auto inChildren = TTarnTransform::LocalRayCollision(origin, direction, ignore);
    // A child must be strictly nearer to win: at distance 4 for both, the scene's own hit is
    // returned, unlike in the height query. The conditional names one of two local variables, so
    // without the move the result would be copied.
    return std::move(inChildren && (!own || inChildren->Distance < own->Distance) ? inChildren : own);
}

} // namespace tarn
