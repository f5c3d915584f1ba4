/*
 * Lets a transform question its world about ground, sight, moves and rays in the coordinates of
 * its parent, and move by the answers. The public queries go through AskWorld, which keeps this
 * transform out of its own question, and convert their arguments from parent to world space. Move
 * ties them together: it takes Middle as the point to test, asks for a plain or a sliding move,
 * and translates by the difference between the permitted end and the start.
 */
#include "base/Guards.h"
#include "transform/AbstractRootTransform.h"

// A transform as an object that looks at the rest of its world and moves through it.

namespace tarn {
namespace {

/// The extent along the axis of gravity, in the space of the parent and from the transform's origin.
struct TVerticalExtent {
    // Index of the vector component that counts as vertical; 1 is Y.
    int Axis = 1;
    float Bottom = 0;
    float Top = 0;
};

TVerticalExtent VerticalExtent(const TTarnTransform& transform)
{
    const int axis = transform.World() ? transform.World()->GravityCoordinate() : 1;
    const TBox3D box =
        transform.InternalMiddleForceBox ? *transform.InternalMiddleForceBox : transform.LocalBoundingBox();
    // An empty box leaves both ends at 0, so PreferredHeight is 0 and Middle falls on the
    // translation.
    if (box.IsEmpty())
        return {axis};

    const float scale = std::abs(transform.AverageScale());
    // With gravity enabled the origin counts as the foot, wherever the box begins. A box from -1
    // to 3 at scale 2 gives -2 to 6 without gravity and 0 to 6 with it.
    return {axis, transform.Gravity.Enabled ? 0 : box.Min()[axis] * scale, box.Max()[axis] * scale};
}

} // namespace

auto TTarnTransform::AskWorld(auto query)
{
    const TTarnTransform& parent = CheckParent();
    // Only a transform that is in a world has a world transformation.
    parent.WorldTransform();

    // The exclusion lasts while the query runs. Without it the transform could meet its own
    // geometry; a ray, for one, turns back here before it reaches the children.
    const TScopedValue excluded(FExcludedFromQueries, true);
    return query(*FWorld, parent);
}

std::optional<THeightCollision> TTarnTransform::Height(const TVector3& position)
{
    return AskWorld([&](TTarnAbstractRootTransform& world, const TTarnTransform& parent) {
        std::optional<THeightCollision> below = world.WorldHeight(parent.LocalToWorld(position));
        // The world measures in its own units, so the height is brought back to those of the
        // parent. The other contents of the result stay as the world gave them.
        if (below)
            below->AboveHeight = parent.WorldToLocalDistance(below->AboveHeight);
        return below;
    });
}

bool TTarnTransform::LineOfSight(const TVector3& pos1, const TVector3& pos2)
{
    return AskWorld([&](TTarnAbstractRootTransform& world, const TTarnTransform& parent) {
        return world.WorldLineOfSight(parent.LocalToWorld(pos1), parent.LocalToWorld(pos2));
    });
}

TMove TTarnTransform::MoveInWorld(const TVector3& oldPos, const TVector3& newPos) const
{
    const TTarnTransform& parent = CheckParent();

    TMove move{parent.LocalToWorld(oldPos), parent.LocalToWorld(newPos), Sphere(), WorldBoundingBox(), {}};
    if (move.Radius)
        move.Radius = parent.LocalToWorldDistance(*move.Radius);
    // The current world box serves as the old one and is shifted by the world-space displacement.
    // Only the difference of the positions matters to it, so they may refer to the middle instead
    // of the origin.
    move.NewBox = move.OldBox.Translate(move.NewPos - move.OldPos);
    return move;
}

bool TTarnTransform::MoveAllowed(const TVector3& oldPos, const TVector3& newPos)
{
    return AskWorld([&](TTarnAbstractRootTransform& world, const TTarnTransform&) {
        return world.WorldMoveAllowed(MoveInWorld(oldPos, newPos));
    });
}

std::optional<TVector3> TTarnTransform::SlidingMoveAllowed(const TVector3& oldPos, const TVector3& proposedNewPos)
{
    return AskWorld([&](TTarnAbstractRootTransform& world, const TTarnTransform& parent) {
        const std::optional<TVector3> end = world.WorldSlidingMoveAllowed(MoveInWorld(oldPos, proposedNewPos));
        return end ? std::optional(parent.WorldToLocal(*end)) : std::nullopt;
    });
}

std::optional<TRayCollision> TTarnTransform::Ray(const TVector3& origin, const TVector3& direction)
{
    return AskWorld([&](TTarnAbstractRootTransform& world, const TTarnTransform& parent) {
        return world.WorldRay(parent.LocalToWorld(origin), parent.LocalToWorldDirection(direction));
    });
}

std::optional<TRayCastHit> TTarnTransform::RayCast(const TVector3& origin, const TVector3& direction)
{
    // The direction is scaled along with the space, so the distance needs no converting back.
    return AskWorld([&](TTarnAbstractRootTransform& world, const TTarnTransform& parent) {
        return world.WorldRayCast(parent.LocalToWorld(origin), parent.LocalToWorldDirection(direction));
    });
}

std::optional<float> TTarnTransform::Sphere() const
{
    // A radius of 0 stands for having no sphere, and the move then carries only boxes.
    return CollisionSphereRadius != 0 ? std::optional(CollisionSphereRadius) : std::nullopt;
}

TVector3 TTarnTransform::Middle() const
{
    const TVerticalExtent extent = VerticalExtent(*this);
    TVector3 middle = Translation();
    // With an extent of -2 to 6 and a MiddleHeight of 0.5, PreferredHeight is 4 and the middle
    // lies 2 above the origin.
    middle[extent.Axis] += extent.Bottom + PreferredHeight();
    return middle;
}

float TTarnTransform::PreferredHeight() const
{
    const TVerticalExtent extent = VerticalExtent(*this);
    return MiddleHeight * (extent.Top - extent.Bottom);
}

bool TTarnTransform::Move(const TVector3& translationChange, bool enableWallSliding)
{
    const TVector3 oldPos = Middle();
    std::optional<TVector3> newPos = oldPos + translationChange;
    if (enableWallSliding)
        newPos = SlidingMoveAllowed(oldPos, *newPos);
    else if (!MoveAllowed(oldPos, *newPos))
        newPos.reset();

    // The tested point is the middle, so the change is applied as a difference and not as a new
    // translation. A refused move leaves the transform where it was and returns false, while a
    // slide returns true even if it ends elsewhere than proposed.
    if (newPos)
        Translate(*newPos - oldPos);
    return newPos.has_value();
}

} // namespace tarn
