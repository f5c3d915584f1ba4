/*
 * Supplies the small world that the transform tests share: a root, a solid block with simple
 * answers to collision queries, render parameters with a working camera, and a fixture joining
 * root and captured warnings. The root converts queries into a block's local space, and the block
 * answers them from its single box.
 */
#pragma once

#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "transform/AbstractRootTransform.h"

namespace tarn {

constexpr float QuarterTurn = Pi / 2;

class TTestRoot : public TTarnAbstractRootTransform {
public:
    /// Makes a transform that the root owns, and adds it to `parent`.
    template <class T = TTarnTransform>
    T& Put(TTarnTransform& parent, const TVector3& translation = {})
    {
        // The root is the owner and the parent merely holds the child, so references returned here
        // outlive a parent's removal from the tree. The translation is set before adding, so the
        // child enters the tree in its place.
        T& made = Create<T>();
        made.SetTranslation(translation);
        parent.Add(made);
        return made;
    }

protected:
    // An empty function means that nothing is ignored.
    TTriangleIgnoreFunc IgnoreTransparentItem() override { return {}; }
};

/// A solid box. A move that would end in it slides up to its top.
class TBlock : public TTarnTransform {
public:
    TBox3D Box{{-1, -1, -1}, {1, 1, 1}};
    std::vector<float> Falls;

    // A block that does not exist reports an empty box, so it adds nothing to its parent's bounds.
    TBox3D LocalBoundingBox() const override { return Exists() ? Box : TBox3D(); }

protected:
    void Fall(float height) override { Falls.push_back(height); }

    std::optional<THeightCollision> LocalHeightCollision(const TVector3& position, const TVector3& gravityUp,
                                                         TTriangleIgnoreFunc) override
    {
        // The height is found by a ray against gravity's up vector. Its length is the height above
        // the box, and no hit means no ground below.
        const auto hit = Box.TryRayClosestIntersection({position, -gravityUp});
        return hit ? std::optional(THeightCollision{hit->Distance, {}}) : std::nullopt;
    }

    // Unlike the other queries here, true means that the move is allowed. Just the end is tested,
    // so a move may pass through the block.
    bool LocalMoveCollision(const TMove& move, TTriangleIgnoreFunc) override { return !Box.Contains(move.NewPos); }

    std::optional<TVector3> LocalSlidingMoveCollision(const TMove& move, TTriangleIgnoreFunc) override
    {
        // A result is returned in either case, so the block itself never refuses a slide. For the
        // default box an end at (0, -0.5, 0) becomes (0, 1, 0).
        return Box.Contains(move.NewPos) ? Vector3(move.NewPos.X, Box.Max().Y, move.NewPos.Z) : move.NewPos;
    }

    bool LocalSegmentCollision(const TVector3& pos1, const TVector3& pos2, TTriangleIgnoreFunc, bool) override
    {
        return Box.SegmentCollision(pos1, pos2);
    }

    bool LocalSphereCollision(const TVector3& center, float radius, TTriangleIgnoreFunc) override
    {
        return Box.SphereCollision(center, radius);
    }

    bool LocalSphereCollision2D(const TVector2& center, float radius, TTriangleIgnoreFunc, TCollisionDetails*) override
    {
        return Box.SphereCollision2D(center, radius);
    }

    bool LocalPointCollision2D(const TVector2& point, TTriangleIgnoreFunc) override { return Box.Contains2D(point); }
    bool LocalBoxCollision(const TBox3D& box, TTriangleIgnoreFunc) override { return Box.Collides(box); }

    std::optional<TRayCollision> LocalRayCollision(const TVector3& origin, const TVector3& direction,
                                                   TTriangleIgnoreFunc) override
    {
        const auto hit = Box.TryRayClosestIntersection({origin, direction});
        // The hit holds one node in local coordinates, and its distance is local as well. The
        // tests rely on the ancestors being appended after it on the way up.
        return hit ? std::optional(TRayCollision{{{this, hit->Point, {}, origin, direction}}, hit->Distance})
                   : std::nullopt;
    }
};

class TTestRenderParams : public TRenderParams {
public:
    TRenderingCamera Camera;

    explicit TTestRenderParams(const TViewVectors& view = {{}, DefaultCameraDirection, DefaultCameraUp})
    {
        Camera.FromViewVectors(view, PerspectiveProjectionMatrixRad(1, 1, 0.1f, 100));
        // These pointers lead into this same object, so a copy would still point at the camera of
        // the object it came from.
        RenderingCamera = &Camera;
        Frustum = &Camera.Frustum;
    }

    TLightInstancesList* GlobalLights() override { return nullptr; }
};

struct TWorldTest : testing::Test {
    // Declared before the root, the capture is in place while the root is built and lasts until
    // after it is destroyed.
    TCapturedWarnings Warnings;
    TTestRoot Root;
};

} // namespace tarn
