/*
 * Casts a ray from the parent onto Target in each active Update and moves the parent to the point
 * hit. The ray starts in world space and is cast in the space of Target's parent; the hit returns
 * through world space to the space of the parent's parent. IsActive has to pass first, as the
 * later steps use these objects without checking them.
 */
#include "transform/behaviors/StickToSurface.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "math/persistent/ValueProperties.h"

namespace tarn {

const TComponentClass& TTarnStickToSurface::StaticClass()
{
    using T = TTarnStickToSurface;
    static const auto description = DescribeComponent<T, TTarnBehavior>({
        Property<&T::Target, &T::SetTarget>("Target").Basic(),
        Property<&T::OnlyAtDesign>("OnlyAtDesign").WithDefault(true).Basic(),
        VectorProperty<&T::Direction>("DirectionPersistent", {0, -1, 0}).Basic(),
    });
    return description;
}

void TTarnStickToSurface::SetTarget(TTarnTransform* target)
{
    if (target == FTarget)
        return;
    // A new target may be warned about afresh, while setting the same one again keeps the warnings
    // silent.
    FTarget = target;
    FWarnedOfOwnParent.Reset();
    FWarnedOfMissingTarget.Reset();
}

TRemoveType TTarnStickToSurface::Update(float secondsPassed)
{
    if (IsActive())
        if (const std::optional<TRayCollision> hit = CastOnTarget())
            if (const std::optional<TVector3> point = PointOnTarget(*hit))
                Parent()->SetTranslation(Parent()->Parent()->WorldToLocal(*point));
    return TTarnBehavior::Update(secondsPassed);
}

std::optional<std::string> TTarnStickToSurface::ReasonCannotAttach(const TTarnTransform& newParent) const
{
    return RefuseSecond(StaticClass(), newParent);
}

bool TTarnStickToSurface::IsActive() const
{
    // The parent needs a parent of its own, since the new translation is expressed in that one's
    // space.
    const bool placed = Parent() && Parent()->HasWorldTransform() && Parent()->Parent();
    return (TarnDesignMode() || !OnlyAtDesign) && placed && FTarget && FTarget->HasWorldTransform();
}

std::optional<TRayCollision> TTarnStickToSurface::CastOnTarget() const
{
    TVector3 position = Parent()->WorldTranslation();
    TVector3 direction = Parent()->LocalToWorldDirection(Direction);
    if (const TTarnTransform* targetParent = FTarget->Parent()) {
        position = targetParent->WorldToLocal(position);
        direction = targetParent->WorldToLocalDirection(direction);
    }
    // Normalized only after the conversions, which may change the length, so that the step back
    // below is one full diagonal. With a diagonal of 10, a position at height 3 and a direction of
    // (0, -1, 0), the ray starts at height 13.
    direction.NormalizeMe();

    // From far enough back to find a surface that the parent has sunk below.
    return FTarget->RayCollision(position - direction * FTarget->BoundingBox().Diagonal(), direction);
}

std::optional<TVector3> TTarnStickToSurface::PointOnTarget(const TRayCollision& hit)
{
    for (const TRayCollisionNode& node : hit.Nodes) {
        // Sticking to itself would move the parent onto its own surface again and again, so the
        // parent stays where it is.
        if (node.Item == Parent()) {
            WarnOnce(FWarnedOfOwnParent, "resulted in a collision with ourselves, aborting. The object with "
                                         "TTarnStickToSurface should not be a child of Target.");
            return std::nullopt;
        }
        // The point is in the space of Target's parent, or already in world space when Target has
        // none.
        if (node.Item == FTarget)
            return FTarget->Parent() ? FTarget->Parent()->LocalToWorld(node.Point) : node.Point;
    }

    WarnOnce(FWarnedOfMissingTarget, "resolved, but Target not on colliders list");
    return std::nullopt;
}

void TTarnStickToSurface::WarnOnce(TSaidOnce& once, std::string_view problem) const
{
    if (once.First())
        WritelnWarning("", "TTarnStickToSurface \"{}\" with parent \"{}\": Testing for collision with Target \"{}\" {}",
                       Name(), Parent()->Name(), FTarget->Name(), problem);
}

} // namespace tarn
