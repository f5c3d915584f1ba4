/*
 * Builds the movement, sliding and height queries of an octree on its basic collision tests. Rays
 * and segments both end in `LineCollision`, and `MoveCollision` adds a test of the sphere or box
 * at the new position. A sphere that may slide goes through `TWallSliding`, which proposes
 * positions along or away from the blocking wall and has `MoveCollision` confirm each one. An
 * empty result means that no acceptable position was found.
 */
#include "scene/octree/BaseTrianglesOctree.h"

#include "math/TriangleCollision.h"

namespace tarn {
namespace {

/// Finds where a sphere ends up when its way may be blocked.
class TWallSliding {
public:
    // The move must have a radius, which is read without a check. The arguments are kept by
    // reference, so the object must not outlive the call that made it.
    TWallSliding(const TBaseTrianglesOctree& octree, const TMove& move, const TIgnoredTriangles& ignored)
        : FOctree(octree), FMove(move), FIgnored(ignored), FStep(move.NewPos - move.OldPos), FRadius(*move.Radius)
    {}

    std::optional<TVector3> Destination() const
    {
        // The centre itself would pass through a wall. Going from (0, 0, 2) to (3, 0, -2) through
        // the plane Z = 0, it crosses at (1.5, 0, 0), and the target's foot is (3, 0, 0). That
        // leaves (1.5, 0, 0) as the direction, and with a step of length 5 `Slide` tries (5, 0,
        // 2).
        if (const auto crossed = FOctree.SegmentCollision(FMove.OldPos, FMove.NewPos, {.Ignored = FIgnored})) {
            const TVector4& wall = crossed->Triangle.SceneSpace.Plane;
            const TVector3 along = PointOnPlaneClosestToPoint(wall, FMove.NewPos) - crossed->Point;
            return along.IsZero() ? PushOutOf(wall) : Slide(along);
        }

        const auto touched = FOctree.SphereCollision(FMove.NewPos, FRadius, FIgnored);
        if (!touched)
            return FMove.NewPos;

        const auto along = DirectionAlong(touched->SceneSpace.Plane);
        if (!along)
            return PushOutOf(touched->SceneSpace.Plane);

        const auto slid = Slide(*along);
        return slid ? slid : SlideAlongNextWall(*touched, *along);
    }

private:
    std::optional<TVector3> IfReachable(const TVector3& position) const
    {
        // `MoveCollision` returns true for a free move, despite its name. The copy differs from
        // the wanted move only in its target, so the way there is tested from the old position
        // again.
        TMove move = FMove;
        move.NewPos = position;
        return FOctree.MoveCollision(move, FIgnored) ? std::optional(position) : std::nullopt;
    }

    /// Nothing for a step that is parallel to the wall, or square to it.
    std::optional<TVector3> DirectionAlong(const TVector4& wall) const
    {
        const auto meeting = TryPlaneLineIntersection(wall, FMove.OldPos, FStep);
        if (!meeting)
            return std::nullopt;

        // From (0, 0, 2) with a step of (3, 0, -1), the line meets the plane Z = 0 at (6, 0, 0).
        // The foot of the old position is (0, 0, 0), so the direction is (6, 0, 0).
        const TVector3 along = meeting->Point - PointOnPlaneClosestToPoint(wall, FMove.OldPos);
        return along.IsZero() ? std::nullopt : std::optional(along);
    }

    std::optional<TVector3> Slide(const TVector3& direction) const
    {
        // Only the direction of the argument counts: the slide is as long as the wanted step, so a
        // wall does not slow the movement.
        return IfReachable(FMove.OldPos + direction.AdjustToLength(FStep.Length()));
    }

    std::optional<TVector3> PushOutOf(const TVector4& wall) const
    {
        // Slightly more than the radius, so that the sphere does not touch the same plane again: a
        // radius of 0.5 puts the centre 0.505 away. This relies on a plane normal of length 1.
        constexpr float clearance = 1.01f;

        const TVector3 foot = PointOnPlaneClosestToPoint(wall, FMove.NewPos);
        const TVector3 shift = wall.XYZ() * (clearance * FRadius);
        const bool inFront = VectorsSamePlaneDirections(wall.XYZ(), FMove.NewPos - foot, wall.XYZ());
        return IfReachable(inFront ? foot + shift : foot - shift);
    }

    /// In a corner, the sphere may touch the wall that it is leaving while it is the next one that blocks it.
    std::optional<TVector3> SlideAlongNextWall(const TTriangle& touched, const TVector3& blockedDirection) const
    {
        const TRay blocked{FMove.OldPos, blockedDirection.AdjustToLength(FStep.Length())};
        const auto next = FOctree.RayCollision(blocked, {.Ignored = FIgnored});
        // Meeting the touched triangle again would only repeat the slide that has just failed.
        if (!next || next->Triangle == touched)
            return std::nullopt;

        const TTriangleGeometry& wall = next->Triangle.SceneSpace;
        // The ray has no end, so the wall it hits may be far away. Only one within two radii of
        // the wanted position can be the other side of this corner.
        if (!IsTriangleSphereCollision(wall.Triangle, wall.Plane, FMove.NewPos, 2 * FRadius))
            return std::nullopt;

        const auto along = DirectionAlong(wall.Plane);
        return along ? Slide(*along) : std::nullopt;
    }

    const TBaseTrianglesOctree& FOctree;
    const TMove& FMove;
    const TIgnoredTriangles& FIgnored;
    TVector3 FStep;
    float FRadius;
};

} // namespace

std::optional<TTriangleHit> TBaseTrianglesOctree::RayCollision(const TRay& ray, const TLineOptions& options) const
{
    return LineCollision({ray, false, options});
}

std::optional<TTriangleHit> TBaseTrianglesOctree::SegmentCollision(const TVector3& pos1, const TVector3& pos2,
                                                                   const TLineOptions& options) const
{
    // The direction keeps its full length, since nothing else tells `LineCollision` where the
    // segment ends.
    return LineCollision({{pos1, pos2 - pos1}, true, options});
}

bool TBaseTrianglesOctree::IsRayCollision(const TRay& ray, TLineOptions options) const
{
    // Any hit answers the question, so the search need not go on for the nearest one. The options
    // are a copy, and the caller's stay as they were.
    options.ReturnClosestIntersection = false;
    return RayCollision(ray, options).has_value();
}

bool TBaseTrianglesOctree::IsSegmentCollision(const TVector3& pos1, const TVector3& pos2, TLineOptions options) const
{
    options.ReturnClosestIntersection = false;
    return SegmentCollision(pos1, pos2, options).has_value();
}

bool TBaseTrianglesOctree::MoveCollision(const TMove& move, const TIgnoredTriangles& ignored) const
{
    // The test at the new position alone would miss a thin wall that the step jumps over
    // completely.
    if (IsSegmentCollision(move.OldPos, move.NewPos, {.Ignored = ignored}))
        return false;
    return move.Radius ? !SphereCollision(move.NewPos, *move.Radius, ignored) : !BoxCollision(move.NewBox, ignored);
}

std::optional<TVector3> TBaseTrianglesOctree::SlidingMoveCollision(const TMove& move,
                                                                   const TIgnoredTriangles& ignored) const
{
    // Only a sphere can slide; a box either makes the whole move or stays where it is.
    if (move.Radius)
        return TWallSliding(*this, move, ignored).Destination();
    return MoveCollision(move, ignored) ? std::optional(move.NewPos) : std::nullopt;
}

std::optional<THeightCollision> TBaseTrianglesOctree::HeightCollision(const TVector3& position,
                                                                      const TVector3& gravityUp,
                                                                      const TIgnoredTriangles& ignored) const
{
    const auto ground = RayCollision({position, -gravityUp}, {.Ignored = ignored});
    // With nothing below there is no height at all, which callers must tell apart from a large
    // one.
    if (!ground)
        return std::nullopt;
    return THeightCollision{ground->Distance, ground->Triangle};
}

TBox3D TBaseTrianglesOctree::ColumnAround(const TVector2& center, float radius)
{
    // The column has no end along Z: around (2, 3) with radius 1 it spans X from 1 to 3 and Y from
    // 2 to 4, at any height.
    constexpr float endless = std::numeric_limits<float>::infinity();
    return {{center.X - radius, center.Y - radius, -endless}, {center.X + radius, center.Y + radius, endless}};
}

} // namespace tarn
