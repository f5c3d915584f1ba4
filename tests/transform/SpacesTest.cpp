/*
 * Checks the conversion between local and world space and the setters that turn a transform to a
 * given direction and up vector. Several tests ask for a result, change an ancestor or the parent
 * and ask again, so an outdated matrix would show. Others feed the setters vectors that are
 * parallel, slanted or nearly opposite, where a rotation is hard to derive.
 */
#include "TestWorld.h"
#include "math/Directions.h"

namespace tarn {
namespace {

using Spaces = TWorldTest;

TEST_F(Spaces, WorldMatricesFollowAncestorsAndNewParents)
{
    TTarnTransform& grandparent = Root.Put(Root);
    TTarnTransform& child = Root.Put(Root.Put(grandparent));
    child.SetCenter({1, 0, 0});
    child.SetRotation({0, 0, 1, QuarterTurn});
    // The rotation is about the centre (1, 0, 0): the offset (1, 0, 0) turns into (0, 1, 0), and
    // adding the centre gives (1, 1, 0).
    EXPECT_THAT(child.LocalToWorld({2, 0, 0}), IsNear(Vector3(1, 1, 0)));

    grandparent.SetScale({2, 2, 2});
    Root.SetTranslation({0, 0, 5});
    // The grandparent doubles (1, 1, 0) to (2, 2, 0), and the root then adds 5 in Z. Neither
    // change touched the child itself.
    EXPECT_THAT(child.LocalToWorld({2, 0, 0}), IsNear(Vector3(2, 2, 5)));
    EXPECT_THAT(child.WorldToLocal({2, 2, 5}), IsNear(Vector3(2, 0, 0)));
    EXPECT_FLOAT_EQ(child.WorldToLocalDistance(6), 3);

    child.SetParent(&Root);
    // Under the root the factor of 2 no longer applies, while the root's own offset does.
    EXPECT_THAT(child.LocalToWorld({2, 0, 0}), IsNear(Vector3(1, 1, 5)));
}

TEST_F(Spaces, OnlyARealChangeAsksForARedraw)
{
    TTarnTransform& child = Root.Put(Root);
    const uint64_t inserted = Root.InternalVisibleGeometryStateId;
    child.SetTranslation({1, 2, 3});
    child.SetTranslation({1, 2, 3});
    // The second call sets an equal value and must not count, so one step is expected for two
    // calls. The starting value is read after insertion, which may change it too.
    EXPECT_EQ(Root.InternalVisibleGeometryStateId, inserted + 1);
    EXPECT_EQ(Root.InternalVisibleNonGeometryStateId, 0u);
}

TEST_F(Spaces, EveryOrientationReachesEveryView)
{
    // In each pair the two vectors are perpendicular, so both can be met exactly. Some views lie a
    // half turn or almost a half turn from others, where the axis of rotation is poorly
    // determined.
    const std::pair<TVector3, TVector3> views[] = {
        {{0, 0, 1}, {0, 1, 0}},   {{0, 0, -1}, {0, 1, 0}}, {{0, 0, -1}, {0, -1, 0}},     {{1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, -1}}, {{1, 2, 3}, {3, 0, -1}}, {{0.001f, 0, -1}, {0, 1, 0}}, {{0.001f, 0, 1}, {0, 1, 0}},
    };
    for (int orientation = 0; orientation < 4; ++orientation)
        for (const auto& [direction, up] : views) {
            TTarnTransform transform;
            transform.Orientation = TOrientationType(orientation);
            transform.SetView(direction, up);
            EXPECT_THAT(transform.Direction(), IsNear(direction.Normalize())) << orientation;
            EXPECT_THAT(transform.Up(), IsNear(up.Normalize())) << orientation;
        }
}

TEST_F(Spaces, EachSetterKeepsItsOwnVector)
{
    const TVector3 slanted = Vector3(0, 1, 1).Normalize();
    TTarnTransform transform;

    transform.UpPrefer({1, 1, 1});
    EXPECT_THAT(transform.Direction(), IsNear(Vector3(0, 0, 1)));
    // The direction is kept and the wish gives way: without its part along +Z, (1, 1, 1) becomes
    // (1, 1, 0).
    EXPECT_THAT(transform.Up(), IsNear(Vector3(1, 1, 0).Normalize()));

    transform.SetUp(slanted);
    EXPECT_THAT(transform.Up(), IsNear(slanted));
    // Here the up vector is kept exactly, and the direction loses its part along it: (0, 0, 1) -
    // (0, 0.5, 0.5) = (0, -0.5, 0.5), then normalized.
    EXPECT_THAT(transform.Direction(), IsNear(Vector3(0, -1, 1).Normalize()));

    // Parallel vectors leave up undefined, so the direction wins and some perpendicular up is
    // chosen.
    transform.SetView(slanted, slanted);
    EXPECT_THAT(transform.Direction(), IsNear(slanted));
    EXPECT_NEAR(DotProduct(transform.Up(), slanted), 0, 1e-5);
}

TEST_F(Spaces, WorldViewCancelsTheParent)
{
    TTarnTransform& parent = Root.Put(Root, {1, 2, 3});
    parent.SetScale({2, 2, 2});
    parent.SetRotation({1, 1, 0, 1});
    TTarnTransform& child = Root.Put(parent);

    const TViewVectors wanted{{4, 5, 6}, {1, 0, 0}, {0, 0, 1}};
    child.SetWorldView(wanted);
    EXPECT_THAT(child.WorldView().Matrix(), IsNear(wanted.Matrix(), 1e-4));
    // A view carries no scale, so the child has to undo the parent's factor of 2 with 0.5.
    EXPECT_THAT(child.Scale(), IsNear(Vector3(0.5, 0.5, 0.5)));

    // A scale of zero on one axis cannot be inverted. The view is then taken as local values, with
    // one warning.
    parent.SetScale({0, 1, 1});
    child.SetWorldView(wanted);
    EXPECT_EQ(child.Translation(), wanted.Translation);
    EXPECT_EQ(Warnings.Texts().size(), 1u);
}

TEST_F(Spaces, ViewOfTheWholeScene)
{
    const TBox3D box{{-1, -1, -1}, {1, 1, 1}};
    // The numbers pick the axes of direction and up, and the flags say whether each points the
    // positive way. The viewpoint lies opposite to the direction, so looking along -Z puts it at Z
    // +5.
    EXPECT_EQ(CameraViewpointForWholeScene(box, 2, 1, false, true), (TViewVectors{{0, 0, 5}, {0, 0, -1}, {0, 1, 0}}));
    EXPECT_EQ(CameraViewpointForWholeScene(box, 0, 2, true, false), (TViewVectors{{-5, 0, 0}, {1, 0, 0}, {0, 0, -1}}));
    // An empty box has no centre or size to work from, so a fixed position is returned whatever
    // axes are asked for.
    EXPECT_EQ(CameraViewpointForWholeScene({}, 0, 2, true, true).Translation, Vector3(0, 0, 10));
}

} // namespace
} // namespace tarn
