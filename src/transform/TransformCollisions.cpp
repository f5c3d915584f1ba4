/*
 * Answers collision queries by recursion over the tree. The outer method of a pair decides whether
 * this transform takes part, brings the arguments into its local space and calls its Local
 * counterpart, which here puts the question to the outer method of the children. Yes-or-no queries
 * stop at the first child that settles them, while height and ray queries go through all the
 * children for the nearest hit. Positions in a result are converted back on the way up. With no
 * children, the Local methods here report no collision, or allow the move.
 */
#include "transform/Transform.h"

// How collision queries descend the tree: each level brings the question into its local space and asks its children.

namespace tarn {
namespace {

// Asks in list order and stops at the first transform for which the predicate holds; an empty list
// gives false. The pointers are dereferenced unchecked, so none may be null.
bool Any(std::span<TTarnTransform* const> transforms, auto holds)
{
    return std::any_of(transforms.begin(), transforms.end(), [&](TTarnTransform* item) { return holds(*item); });
}

// True for an empty list. The first transform that refuses the move ends the search, so later ones
// aren't asked.
bool AllAllow(std::span<TTarnTransform* const> transforms, const TMove& move, TTriangleIgnoreFunc ignore)
{
    return !Any(transforms, [&](TTarnTransform& item) { return !item.MoveCollision(move, ignore); });
}

/// The scale of a mirrored transform may be negative; a radius never is.
float LocalRadius(float radius, float scale)
{
    // A radius of 2 under a scale of -4 becomes 0.5; without the absolute value it would come out
    // as -0.5.
    return radius / std::abs(scale);
}

} // namespace

TMove TTarnTransform::MoveToLocal(const TMove& move) const
{
    // The values are positional and must follow the field order of TMove. A move without a radius
    // stays without one, and its boxes are converted all the same.
    return {OutsideToLocal(move.OldPos), OutsideToLocal(move.NewPos),
            move.Radius ? std::optional(LocalRadius(*move.Radius, AverageScale())) : std::nullopt,
            FPlacement.BoxToLocal(move.OldBox), FPlacement.BoxToLocal(move.NewBox)};
}

std::optional<THeightCollision> TTarnTransform::HeightCollision(const TVector3& position, const TVector3& gravityUp,
                                                                TTriangleIgnoreFunc ignore)
{
    if (!TakesPartInCollisions())
        return std::nullopt;
    return LocalHeightCollision(OutsideToLocal(position), FPlacement.DirectionToLocal(gravityUp), ignore);
}

// The answer has the opposite sense to the sphere, box and segment queries: true means the move is
// allowed, so a transform that takes no part returns true.
bool TTarnTransform::MoveCollision(const TMove& move, TTriangleIgnoreFunc ignore)
{
    return !TakesPartInCollisions() || LocalMoveCollision(MoveToLocal(move), ignore);
}

std::optional<TVector3> TTarnTransform::SlidingMoveCollision(const TMove& move, TTriangleIgnoreFunc ignore)
{
    if (!TakesPartInCollisions())
        return move.NewPos;

    const TMove localMove = MoveToLocal(move);
    // The parent's LocalSlidingMoveCollision compares the returned end with the NewPos it passed
    // in to tell whether this child changed the move. An untouched move must therefore come back
    // as the very value received, or rounding alone would pass for a slide.
    const std::optional<TVector3> localEnd = LocalSlidingMoveCollision(localMove, ignore);
    if (!localEnd)
        return std::nullopt;
    // A move that met nothing is spared the rounding of the way there and back.
    return *localEnd == localMove.NewPos ? move.NewPos : LocalToOutside(*localEnd);
}

bool TTarnTransform::SegmentCollision(const TVector3& pos1, const TVector3& pos2, TTriangleIgnoreFunc ignore,
                                      bool lineOfSight)
{
    // A line of sight can be blocked by a transform that exists and isn't excluded, even if it
    // takes no part in collisions. The flag travels down with the query, so children apply the
    // same wider rule.
    const bool blocksSight = lineOfSight && FExists && !FExcludedFromQueries;
    return (blocksSight || TakesPartInCollisions()) &&
           LocalSegmentCollision(OutsideToLocal(pos1), OutsideToLocal(pos2), ignore, lineOfSight);
}

bool TTarnTransform::SphereCollision(const TVector3& center, float radius, TTriangleIgnoreFunc ignore)
{
    return TakesPartInCollisions() &&
           LocalSphereCollision(OutsideToLocal(center), LocalRadius(radius, AverageScale()), ignore);
}

bool TTarnTransform::SphereCollision2D(const TVector2& center, float radius, TTriangleIgnoreFunc ignore,
                                       TCollisionDetails* details)
{
    return TakesPartInCollisions() && LocalSphereCollision2D(FPlacement.PointToLocal(center),
                                                             LocalRadius(radius, AverageScale2D()), ignore, details);
}

bool TTarnTransform::PointCollision2D(const TVector2& point, TTriangleIgnoreFunc ignore)
{
    return TakesPartInCollisions() && LocalPointCollision2D(FPlacement.PointToLocal(point), ignore);
}

bool TTarnTransform::BoxCollision(const TBox3D& box, TTriangleIgnoreFunc ignore)
{
    return TakesPartInCollisions() && LocalBoxCollision(FPlacement.BoxToLocal(box), ignore);
}

std::optional<TRayCollision> TTarnTransform::RayCollision(const TVector3& origin, const TVector3& direction,
                                                          TTriangleIgnoreFunc ignore)
{
    // Rays are gated by CheckPickable instead of TakesPartInCollisions, so a transform may be hit
    // by a ray and yet let moves through, or the reverse.
    if (FExcludedFromQueries || !CheckPickable())
        return std::nullopt;

    auto hit = LocalRayCollision(OutsideToLocal(origin), FPlacement.DirectionToLocal(direction), ignore);
    if (hit) {
        // The last node is the one for this transform, filled in with local values by
        // LocalRayCollision. Rewriting it here leaves each node of the path in the space of its
        // own transform's parent. Distance isn't touched.
        TRayCollisionNode& ours = hit->Nodes.back();
        ours.Point = LocalToOutside(ours.Point);
        ours.RayOrigin = origin;
        ours.RayDirection = direction;
    }
    return hit;
}

std::optional<THeightCollision>
TTarnTransform::LocalHeightCollision(const TVector3& position, const TVector3& gravityUp, TTriangleIgnoreFunc ignore)
{
    // The smallest AboveHeight wins, and on a tie the earlier child is kept. No child below the
    // position means no result.
    std::optional<THeightCollision> nearest;
    for (TTarnTransform* child : FChildren)
        if (const auto below = child->HeightCollision(position, gravityUp, ignore))
            if (!nearest || below->AboveHeight < nearest->AboveHeight)
                nearest = below;
    return nearest;
}

bool TTarnTransform::LocalMoveCollision(const TMove& move, TTriangleIgnoreFunc ignore)
{
    return AllAllow(FChildren, move, ignore);
}

std::optional<TVector3> TTarnTransform::LocalSlidingMoveCollision(const TMove& move, TTriangleIgnoreFunc ignore)
{
    // A child without geometry (a camera, mostly, which a viewport puts first) lets the move through untouched, so
    // each child in turn may be the wall that the object slides along.
    const std::span<TTarnTransform* const> children = FChildren;
    // Only the first child that changes the end gets to slide the move; the rest can merely accept
    // or refuse the new end. One refusal cancels the whole move, with no second slide tried.
    for (size_t i = 0; i < children.size(); ++i) {
        const std::optional<TVector3> end = children[i]->SlidingMoveCollision(move, ignore);
        if (!end)
            return std::nullopt;
        if (*end == move.NewPos)
            continue;

        // Those asked before saw only the proposed end, so they too must let the object reach the slid one.
        TMove slidMove = move;
        slidMove.NewPos = *end;
        // The child that produced the slide is left out, as it has already answered. With three
        // children and i = 1, first(1) asks child 0 and subspan(2) asks child 2. At either end of
        // the list one span is empty and allows the move.
        return AllAllow(children.first(i), slidMove, ignore) && AllAllow(children.subspan(i + 1), slidMove, ignore)
                   ? end
                   : std::nullopt;
    }
    return move.NewPos;
}

bool TTarnTransform::LocalSegmentCollision(const TVector3& pos1, const TVector3& pos2, TTriangleIgnoreFunc ignore,
                                           bool lineOfSight)
{
    return Any(FChildren,
               [&](TTarnTransform& child) { return child.SegmentCollision(pos1, pos2, ignore, lineOfSight); });
}

bool TTarnTransform::LocalSphereCollision(const TVector3& center, float radius, TTriangleIgnoreFunc ignore)
{
    return Any(FChildren, [&](TTarnTransform& child) { return child.SphereCollision(center, radius, ignore); });
}

bool TTarnTransform::LocalSphereCollision2D(const TVector2& center, float radius, TTriangleIgnoreFunc ignore,
                                            TCollisionDetails* details)
{
    // Any stops at the first colliding child, and this transform is added after that child has
    // added itself. The details thus list a single path, innermost first, ending here. A null
    // pointer means the caller wants no path.
    const bool collides =
        Any(FChildren, [&](TTarnTransform& child) { return child.SphereCollision2D(center, radius, ignore, details); });
    if (collides && details)
        details->push_back(this);
    return collides;
}

bool TTarnTransform::LocalPointCollision2D(const TVector2& point, TTriangleIgnoreFunc ignore)
{
    return Any(FChildren, [&](TTarnTransform& child) { return child.PointCollision2D(point, ignore); });
}

bool TTarnTransform::LocalBoxCollision(const TBox3D& box, TTriangleIgnoreFunc ignore)
{
    return Any(FChildren, [&](TTarnTransform& child) { return child.BoxCollision(box, ignore); });
}

std::optional<TRayCollision> TTarnTransform::LocalRayCollision(const TVector3& origin, const TVector3& direction,
                                                               TTriangleIgnoreFunc ignore)
{
    // Distances of different children can be compared as they are, since the direction is scaled
    // together with the space.
    std::optional<TRayCollision> nearest;
    for (TTarnTransform* child : FChildren)
        if (auto hit = child->RayCollision(origin, direction, ignore))
            if (!nearest || hit->Distance < nearest->Distance)
                nearest = std::move(hit);

    // The path grows from the hit towards the root, one node per level, so a child's result must
    // already hold at least one node. The child has converted its point to this transform's local
    // space, which is why it can be copied unchanged.
    if (nearest)
        nearest->Nodes.push_back({this, nearest->Nodes.back().Point, std::nullopt, origin, direction});
    return nearest;
}

} // namespace tarn
