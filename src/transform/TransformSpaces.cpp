/*
 * Keeps the placement, the cached world matrices and the view vectors in step. A setter calls
 * PlacementChanged when FPlacement reports a real change, which drops the world cache of this one
 * transform. Descendants are not told: they notice by comparing ids when WorldMatrices is next
 * called. Views in world space are converted to a local translation, rotation and scale before
 * they are stored.
 */
#include "base/Log.h"
#include "math/Directions.h"
#include "transform/Transform.h"

// Where a transform is and which way it faces, in its parent and in the world.

namespace tarn {
namespace {

// Shared by all transforms and raised before use, so 0 stays free to mean an invalid cache and a
// recomputed cache gets an id that none had before.
uint64_t LastWorldCacheId = 0;

TViewVectors Orthogonalized(TViewVectors view, bool adjustUp)
{
    // The vector passed first gives way and the other is kept: with adjustUp the direction stays
    // as given, without it the up vector does.
    if (adjustUp)
        MakeVectorsOrthoOnTheirPlane(view.Up, view.Direction);
    else
        MakeVectorsOrthoOnTheirPlane(view.Direction, view.Up);
    return view;
}

TVector3 Rotated(const TVector3& vector, const TVector4& rotation)
{
    // A zero angle returns the vector unrounded and avoids using an axis that may be zero as well,
    // as in the rotation that Identity sets.
    return rotation.W == 0 ? vector : RotatePointAroundAxis(rotation, vector);
}

} // namespace

void TTarnTransform::SetCenter(const TVector3& center)
{
    if (FPlacement.SetCenter(center))
        PlacementChanged();
}

void TTarnTransform::SetRotation(const TVector4& rotation)
{
    if (FPlacement.SetRotation(rotation))
        PlacementChanged();
}

// The old scale has to be compared before FPlacement takes the new one. Going from (1, 1, 1) to
// (-1, 1, 1) gives equal absolute values, so the rigid bodies are not told of a move, though the
// colliders still hear of the scale.
void TTarnTransform::SetScale(const TVector3& scale)
{
    // Mirroring, which 2D games do all the time, leaves bodies where they are.
    const bool sizeChanges = !Equals(Scale().Abs(), scale.Abs());
    if (!FPlacement.SetScale(scale))
        return;

    PlacementChanged(sizeChanges);
    if (IsPhysicsEnabled())
        TellCollidersOfScale();
}

void TTarnTransform::SetScaleOrientation(const TVector4& rotation)
{
    if (FPlacement.SetScaleOrientation(rotation))
        PlacementChanged();
}

void TTarnTransform::SetTranslation(const TVector3& translation)
{
    if (FPlacement.SetTranslation(translation))
        PlacementChanged();
}

void TTarnTransform::Identity()
{
    SetCenter({});
    SetRotation({});
    SetScale({1, 1, 1});
    SetScaleOrientation({});
    SetTranslation({});
}

void TTarnTransform::PlacementChanged(bool movesBodies)
{
    // Marks the cache invalid. The old id is not reused, so children that remember it as their
    // ParentId will recompute.
    FWorldCache.Id = 0;
    VisibleChangeHere(TVisibleChange::vcVisibleGeometry);
    if (movesBodies && IsPhysicsEnabled())
        TellRigidBodiesOfMove();
    ChangedTransform();
}

const TMatrixAndInverse& TTarnTransform::WorldMatrices() const
{
    TWorldCache& cache = FWorldCache;
    if (IsWorldRoot()) {
        // A world root leaves its parent, if any, out of account, so only its own changes can make
        // the cache stale.
        if (cache.Id == 0)
            cache = {{Transform(), InverseTransform()}, ++LastWorldCacheId, 0};
        return cache.Matrices;
    }

    const TTarnTransform& parent = CheckParent();
    // Has to run before the parent's id is read below, as it may renew that id. If a child was
    // computed against id 7 and the parent then moves, this call gives the parent a new id, say
    // 12, and the mismatch makes the child recompute.
    const TMatrixAndInverse& outer = parent.WorldMatrices();
    // The inverse of a product is the product of the inverses in reverse order, hence the swapped
    // operands.
    if (cache.Id == 0 || cache.ParentId != parent.FWorldCache.Id)
        cache = {{outer.Matrix * Transform(), InverseTransform() * outer.Inverse},
                 ++LastWorldCacheId,
                 parent.FWorldCache.Id};
    return cache.Matrices;
}

// In the space of this transform. A transform that does not exist, or has no children to count,
// gives an empty box.
TBox3D TTarnTransform::LocalBoundingBox() const
{
    TBox3D box;
    if (FExists)
        for (const TTarnTransform* child : FChildren)
            if (!child->InternalExcludeFromParentBoundingVolume || InternalGizmoBoundingBox)
                box.Include(child->BoundingBox());
    return box;
}

TVector3 TTarnTransform::RotationToDirection(const TVector4& rotation) const
{
    return Rotated(DefaultDirection(Orientation), rotation);
}

TVector3 TTarnTransform::RotationToUp(const TVector4& rotation) const
{
    return Rotated(DefaultUp(Orientation), rotation);
}

TVector4 TTarnTransform::RotationFromDirectionUp(const TVector3& direction, const TVector3& up) const
{
    return OrientationFromDirectionUp(direction, up, DefaultDirection(Orientation), DefaultUp(Orientation));
}

// A design holds the direction and the up vector beside the rotation. Setting them to what they are must not round it.

void TTarnTransform::SetDirection(const TVector3& direction)
{
    if (direction != Direction())
        SetView(direction, Up(), true);
}

void TTarnTransform::SetUp(const TVector3& up)
{
    if (up != Up())
        SetView(Direction(), up, false);
}

TVector3 TTarnTransform::WorldDirection() const
{
    return FParent ? FParent->LocalToWorldDirection(Direction()) : Direction();
}

void TTarnTransform::SetWorldDirection(const TVector3& direction)
{
    SetDirection(FParent ? FParent->WorldToLocalDirection(direction) : direction);
}

void TTarnTransform::SetView(const TVector3& direction, const TVector3& up, bool adjustUp)
{
    const TViewVectors view = Orthogonalized({{}, direction, up}, adjustUp);
    SetRotation(RotationFromDirectionUp(view.Direction, view.Up));
}

void TTarnTransform::SetView(const TViewVectors& view, bool adjustUp)
{
    SetTranslation(view.Translation);
    SetView(view.Direction, view.Up, adjustUp);
}

TViewVectors TTarnTransform::WorldView() const
{
    // Decomposing keeps the scale of the ancestors out of the direction and up vectors.
    const TDecomposedMatrix world = MatrixDecompose(WorldTransform());
    return {world.Translation, RotationToDirection(world.Rotation), RotationToUp(world.Rotation)};
}

void TTarnTransform::SetWorldView(const TViewVectors& view, bool adjustUp)
{
    if (!FParent)
        return SetView(view, adjustUp);

    // The usual place of a camera. Without the round trip through a matrix its scale stays exactly 1.
    if (FParent->WorldTransform() == TMatrix4::Identity()) {
        // The scale must be reset here, because the last lines of this method may have left
        // another one from an earlier parent: under a parent scaled by 2 they store 0.5.
        SetView(view, adjustUp);
        return SetScale({1, 1, 1});
    }

    // Fails for instance when an ancestor is scaled to 0. The view is then applied as if it were
    // given in the parent's space.
    const std::optional<TMatrix4> worldToParent = FParent->WorldTransform().TryInverse();
    if (!worldToParent) {
        WritelnWarning("Camera under non-reversible world transformation, cannot apply camera vectors reliably.");
        return SetView(view, adjustUp);
    }

    // Made orthogonal in world space, where the caller gave the vectors; angles may differ in the
    // space of a parent scaled unevenly.
    const TViewVectors wanted = Orthogonalized(view, adjustUp);
    const TMatrix4 world =
        TranslationMatrix(wanted.Translation) * RotationMatrix(RotationFromDirectionUp(wanted.Direction, wanted.Up));
    // Solves parent * local = world for local, with a world matrix of scale 1, so the local scale
    // cancels that of the parent.
    const TDecomposedMatrix local = MatrixDecompose(*worldToParent * world);
    SetTranslation(local.Translation);
    SetRotation(local.Rotation);
    SetScale(local.Scale);
}

} // namespace tarn
