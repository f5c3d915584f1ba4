/*
 * Asks a scene for collisions with rays, segments, spheres, boxes and moves, with and without
 * precise collisions, which bring in octrees down to the triangles of a shape. Precision is set
 * either before loading, as LoadPrecise does, or on a scene already loaded, and several cases then
 * move nodes to see that the answers follow. The numbers are chosen to be checked by hand: many
 * rays start at z = 5 and run along Forward, and a default box or sphere reaches 1 from its
 * centre. The last case covers the texts that Info joins.
 */
#include "base/Guards.h"
#include "base/os/FileStreams.h"
#include "base/time/FramesPerSecond.h"
#include "scene/SceneInfo.h"
#include "scene/spatial/ShapeOctree.h"
#include "scene/support/ShapesFixture.h"
#include "support/Fixtures.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/tarnengine/SkinGpuLimits.h"

namespace tarn {
namespace {

using testing::HasSubstr;

constexpr TVector3 Forward(0, 0, -1);

class SceneCollisions : public TShapesFixture {
protected:
    void LoadPrecise(const std::string& statements)
    {
        Scene.SetPreciseCollisions(true);
        Load(statements);
    }

    // True means that the move may be made, the reverse of the queries such as SphereCollision,
    // where true means a hit.
    bool Allows(const TVector3& from, const TVector3& to) { return Scene.MoveCollision({from, to, 0.1f}); }
};

TEST_F(SceneCollisions, PrecisionTellsTheSphereFromItsBox)
{
    LoadShape("geometry Sphere {}");
    // Inside the box, as no coordinate exceeds 1, but about 1.56 from the centre and so outside
    // the sphere, even for a probe of radius 0.1. In 2D the distance is still about 1.27.
    const TVector3 corner(0.9f, 0.9f, 0.9f);

    // The last round turns precision off again, so the octrees must go and the answers must return
    // to those of the box.
    for (const bool precise : {false, true, false}) {
        Scene.SetPreciseCollisions(precise);
        EXPECT_EQ(Shape().InternalOctreeTriangles() != nullptr, precise);
        EXPECT_EQ(Scene.InternalOctreeRendering() != nullptr, precise);

        EXPECT_EQ(Scene.SphereCollision(corner, 0.1f), !precise);
        EXPECT_EQ(Scene.SphereCollision2D(corner.XY(), 0.1f), !precise);
        EXPECT_EQ(Scene.PointCollision2D(corner.XY()), !precise);
        EXPECT_EQ(Scene.BoxCollision(Box3DAroundPoint(corner, 0.1f)), !precise);
        EXPECT_EQ(Scene.SegmentCollision({0.9f, 0.9f, 5}, {0.9f, 0.9f, -5}), !precise);
        EXPECT_EQ(Scene.HeightCollision({0.9f, 5, 0.9f}, {0, 1, 0}).has_value(), !precise);
        EXPECT_EQ(Scene.RayCollision({0.9f, 0.9f, 5}, Forward).has_value(), !precise);

        // Here the box and the sphere touch the same point, so precision makes no difference to
        // the queries that follow.
        EXPECT_TRUE(Scene.SphereCollision({1, 0, 0}, 0.1f));
        EXPECT_TRUE(Scene.SphereCollision2D({1, 0}, 0.1f));
        EXPECT_TRUE(Scene.PointCollision2D({0.1f, 0.2f}));
        EXPECT_TRUE(Scene.BoxCollision(Box3DAroundPoint({1, 0, 0}, 0.2f)));
        // Both ends lie clear of the sphere, so the way between them has to be tested and not just
        // where the move ends.
        EXPECT_FALSE(Allows({0.1f, 0, 5}, {0.1f, 0, -5}));

        const TRayCollision hit = Scene.RayCollision({0.01f, 0.02f, 5}, Forward).value();
        // The front is at z = 1, which is 4 from the start. The tolerance leaves room for a sphere
        // made of flat triangles, which lies a little inside the true one.
        EXPECT_NEAR(hit.Distance, 4, 0.02);
        EXPECT_EQ(hit.Nodes[0].Triangle.has_value(), precise);
    }
}

TEST_F(SceneCollisions, LinesHitAtAnyScale)
{
    for (const float scale : {1e-6f, 1e3f, 1e6f}) {
        for (const bool precise : {false, true}) {
            for (const bool ofWholeScene : {false, true}) {
                SCOPED_TRACE(FormatDot("scale {}, precise {}, of the whole scene {}", scale, precise, ofWholeScene));
                Scene.SetPreciseCollisions(precise);
                // The scale goes either to the scene or to the Transform, never to both, and the
                // box has the size 2 / scale. It is therefore 2 wide in the world in all rounds.
                Scene.SetScale(TVector3(1, 1, 1) * (ofWholeScene ? scale : 1));
                Load(FormatDot(
                    "Transform {{ scale {0} {0} {0} children Shape {{ geometry Box {{ size {1} {1} {1} }} }} }}",
                    ofWholeScene ? 1 : scale, 2 / scale));

                const auto hit = Scene.RayCollision({0.5f, 0.3f, 5}, Forward);
                // A miss counts as distance 0 and fails the check, where reading an empty result
                // would not be allowed.
                EXPECT_NEAR(hit ? hit->Distance : 0, 4, 1e-3);
                // The front face is at z = 1: a segment that ends at 0.9 crosses it, one that ends
                // at 1.1 stops short.
                EXPECT_TRUE(Scene.SegmentCollision({0.5f, 0.3f, 5}, {0.5f, 0.3f, 0.9f}));
                EXPECT_FALSE(Scene.SegmentCollision({0.5f, 0.3f, 5}, {0.5f, 0.3f, 1.1f}));
            }
        }
    }
}

TEST_F(SceneCollisions, GlyphsAreHitWhereTheyOverhangTheBoxOfTheText)
{
    LoadPrecise(
        R"(Shape { geometry Text { string "Many more triangles than a leaf holds" fontStyle FontStyle { spacing 0.2 } } })");

    // Counts the triangles whose middle lies outside the box of the shape. Without at least one of
    // them the test would not show what its name says.
    int outside = 0;
    Shape().Triangulate([&](TShape*, const TTriangle3& triangle, const auto&...) {
        const TVector3 middle = (triangle[0] + triangle[1] + triangle[2]) / 3;
        outside += !Shape().BoundingBox().Contains(middle);
        // The ray starts one unit in front of the triangle's middle and runs straight at it.
        EXPECT_TRUE(Scene.RayCollision(middle - Forward, Forward));
    });
    EXPECT_GT(outside, 0);
}

TEST_F(SceneCollisions, TheNearestHitComesBackInSceneCoordinates)
{
    LoadPrecise(R"(
        Transform { translation 0 0 -10 children Shape { geometry Box {} } }
        DEF Near Transform { scale 2 2 2 children Shape { geometry Box {} } }
        Shape { geometry IndexedFaceSet {} })");

    const TRayCollision hit = Scene.RayCollision({0.5f, 0.3f, 5}, Forward).value();
    const TTriangle& triangle = hit.Nodes[0].Triangle.value();
    // The scaled box has its front at z = 2, nearer than the other box, whose front is at -9.
    EXPECT_FLOAT_EQ(hit.Distance, 3);
    EXPECT_THAT(hit.Nodes[0].Point, IsNear(Vector3(0.5f, 0.3f, 2)));
    EXPECT_EQ(triangle.InternalShape, &Shape(1));
    // The same corner in both systems: z is 1 in the shape and 2 in the scene, after the scale of
    // 2.
    EXPECT_EQ(triangle.Local.Triangle[0].Z, 1);
    EXPECT_EQ(triangle.SceneSpace.Triangle[0].Z, 2);

    Scene.Node<TTransformNode>("Near").SetTranslation({50, 0, 0});
    Scene.FinishTransformationChanges();
    // With the near box gone from the ray, the far one is hit at -9, which is 14 from the start.
    EXPECT_FLOAT_EQ(Scene.RayCollision({0.5f, 0.3f, 5}, Forward).value().Distance, 14);
    // The moved box spans x from 48 to 52, so the sphere's centre is 0.5 from its face, between
    // the two radii.
    EXPECT_TRUE(Scene.SphereCollision({52.5f, 0, 0}, 0.6f));
    EXPECT_FALSE(Scene.SphereCollision({52.5f, 0, 0}, 0.4f));

    // The octree's triangles together must fill the scene's box exactly. A triangle left at the
    // old place would make the sum larger, and the empty face set adds nothing.
    TBox3D covered;
    Scene.InternalOctreeCollisions()->EnumerateTriangles(
        [&](const TTriangle& each) { covered.Include(TriangleBoundingBox(each.SceneSpace.Triangle)); });
    EXPECT_EQ(covered, Scene.LocalBoundingBox());
}

TEST_F(SceneCollisions, EachOfManyShapesIsFound)
{
    constexpr int Count = 200;
    // A grid of 20 by 10 with steps of 3, while a rectangle is 2 wide. Neighbours do not overlap
    // in x and y, so a ray along Z can meet just one shape.
    const auto place = [](int i) { return Vector3(float(i % 20) * 3, float(i / 20) * 3, float(i % 7)); };

    std::string statements;
    for (int i = 0; i < Count; ++i)
        statements +=
            FormatDot("Transform {{ translation {} scale 1 1 2 children Shape {{ geometry Rectangle2D {{}} }} }}",
                      place(i).ToRawString());
    LoadPrecise(statements);

    const TShapeOctree& octree = *Scene.InternalOctreeCollisions();
    // The searches below are meant to descend through the tree, so it must really have been split.
    ASSERT_FALSE(octree.TreeRoot().IsLeaf());
    for (int i = 0; i < Count; ++i) {
        // The offset of (0.2, 0.1) keeps the ray off the rectangle's diagonals, where two
        // triangles may share an edge.
        EXPECT_EQ(octree.RayCollision({place(i) + Vector3(0.2f, 0.1f, 20), Forward}).value().Triangle.InternalShape,
                  &Shape(i));
        EXPECT_EQ(octree.SphereCollision(place(i), 0.5f).value().InternalShape, &Shape(i));
    }
    EXPECT_THAT(octree.Statistics(), HasSubstr("200 items (=Shapes) defined for octree"));
}

TEST_F(SceneCollisions, CoordinatesThatAreNotFiniteLeaveTheRestOfTheSceneUsable)
{
    Scene.SetPreciseCollisions(true);
    Scene.Load(ModelFromText(ReadFileBytes(FixturePath("viewer/data/not-finite.x3dv"))));

    // One infinite or NaN coordinate is enough to make the sum not finite, and opposite infinities
    // add up to NaN.
    const auto finite = [](const TVector3& v) { return std::isfinite(v.X + v.Y + v.Z); };
    const TBox3D box = Scene.LocalBoundingBox();
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_TRUE(finite(box.Min()) && finite(box.Max())) << box.ToString();
    ASSERT_NE(Scene.InternalOctreeCollisions(), nullptr);
    // The cone, beside the rest, is hit halfway up its side.
    EXPECT_THAT(Scene.RayCollision({5, 0, 20}, Forward).value().Nodes[0].Point, IsNear(Vector3(5, 0, 0.5f)));
}

TEST_F(SceneCollisions, AnOctreeBuiltWhileTheSceneIsAbsentServesLater)
{
    LoadPrecise("Shape { geometry Box {} }");
    Scene.SetExists(false);
    // The spatial structures are prepared while the scene does not exist. It is made to exist
    // again before the ray, which must then find the box.
    Scene.PrepareResources(TPrepareResourcesOption::prSpatial, {});
    Scene.SetExists(true);
    EXPECT_TRUE(Scene.RayCollision({0.5f, 0.3f, 5}, Forward));
}

TEST_F(SceneCollisions, ASolidBoxCanBeLeftButNotEntered)
{
    LoadShape("geometry Box {}");
    // The points are given in world coordinates, so the second round checks that the scene's own
    // translation is taken into account.
    for (const float x : {0.f, 100.f}) {
        Scene.SetTranslation({x, 0, 0});
        EXPECT_FALSE(Allows({x + 3, 0, 0}, {x + 1, 0, 0}));
        EXPECT_TRUE(Allows({x + 3, 0, 0}, {x + 2, 0, 0}));
        // From inside, a move towards the nearest face passes, whether it leaves the box or stops
        // at 0.8. The last move, from 0.5 to 0.2, goes deeper and is refused.
        EXPECT_TRUE(Allows({x + 0.5f, 0, 0}, {x - 3, 0, 0}));
        EXPECT_TRUE(Allows({x + 0.5f, 0, 0}, {x + 0.8f, 0, 0}));
        EXPECT_FALSE(Allows({x + 0.5f, 0, 0}, {x + 0.2f, 0, 0}));
    }
}

TEST_F(SceneCollisions, ChildrenCountWhenTheyAreNearer)
{
    LoadShape("geometry Box {}");
    TTarnSceneCore child;
    child.Load(ModelFromText(ClassicFile("Shape { geometry Box {} }")));
    Scene.Add(child);

    const auto hitItem = [&] { return Scene.RayCollision({0, 0, 5}, Forward).value().Nodes[0].Item; };
    // Both boxes stand at the same place, and at equal distance the scene's own shape is reported.
    EXPECT_EQ(hitItem(), &Scene);

    // The child's front is now at z = 2 and its top at y = 1.5, both nearer than those of the
    // scene's box. Height 5 above that top gives 3.5.
    child.SetTranslation({0, 0.5f, 1});
    EXPECT_EQ(hitItem(), &child);
    EXPECT_EQ(Scene.HeightCollision({0, 5, 0.5f}, {0, 1, 0}).value().AboveHeight, 3.5f);
    EXPECT_TRUE(Scene.SphereCollision({0, 0, 2}, 0.1f));
    EXPECT_FALSE(Scene.SlidingMoveCollision({{0, 0, 5}, {0, 0, 1.8f}, 0.1f}));
}

TEST_F(SceneCollisions, APointerPicksWhatIsDrawnWhateverACollisionSays)
{
    // What does not collide, at x = 0; what its proxy stands in for, at x = -4; the proxy, at x = 4; a sphere that
    // never collides, at x = 8.
    LoadPrecise(R"(
        Collision { collide FALSE children Shape { geometry Box {} } }
        Collision {
            proxy Transform { translation 4 0 0 children Shape { geometry Box {} } }
            children Transform { translation -4 0 0 children Shape { geometry Box {} } }
        }
        Transform { translation 8 0 0 children Shape { collision "NONE" geometry Sphere {} } })");
    // This point is inside the box around the last sphere but outside the sphere, so the ray must
    // test the triangles although the shape never collides.
    EXPECT_FALSE(Scene.RayCollision({8.9f, 0.9f, 5}, Forward));
    for (const float x : {0.0f, -4.0f, 8.0f}) {
        const auto hit = Scene.RayCollision({x, 0, 5}, Forward);
        ASSERT_TRUE(hit) << x;
        EXPECT_NEAR(hit->Nodes[0].Point.X, x, 1e-5f);
        EXPECT_FALSE(Scene.SphereCollision({x, 0, 1}, 0.1f)) << x;
    }
    // The proxy is the reverse of the rest: it is not drawn, so the ray passes, but the sphere
    // collides with it.
    EXPECT_FALSE(Scene.RayCollision({4, 0, 5}, Forward));
    EXPECT_TRUE(Scene.SphereCollision({4, 0, 1}, 0.1f));
}

TEST_F(SceneCollisions, ASkinIsHitWhereItsJointsPutIt)
{
    // Posed by a shader, the points stay where the quad was bound, about the origin.
    const TScopedValue limits(SkinGpuLimits, {.Shaders = true, .MaxJointsInTexture = 8, .TextureFloat = true});
    // "BOX" and "DEFAULT" are both tried, as a hit on the bounding box and one on the triangles
    // must both follow the joint.
    for (const std::string collision : {"BOX", "DEFAULT"}) {
        SCOPED_TRACE(collision);
        LoadPrecise(R"(Skin { skeleton DEF J Transform { translation 5 0 0 } joints USE J
            shapes Shape { collision ")" +
                    collision + R"(" geometry IndexedFaceSet { coordIndex [0 1 2 3]
              coord Coordinate { point [-1 -1 0, 1 -1 0, 1 1 0, -1 1 0] }
              skinJoints0 [0 0 0 0, 0 0 0 0, 0 0 0 0, 0 0 0 0] skinWeights0 [1 0 0 0, 1 0 0 0, 1 0 0 0, 1 0 0 0] } } })");
        const auto hitAt = [&](float x) { return Scene.RayCollision({x, 0, 5}, Forward).has_value(); };
        // All the weight is on the one joint, so the quad has moved as a whole to x from 4 to 6,
        // and its bound place is empty.
        EXPECT_FALSE(hitAt(0));
        EXPECT_TRUE(hitAt(5));

        Scene.Node<TTransformNode>("J").SetTranslation({-5, 0, 0});
        Scene.FinishTransformationChanges();
        EXPECT_FALSE(hitAt(5));
        EXPECT_TRUE(hitAt(-5));
    }
}

TEST_F(SceneCollisions, NoOctreeIsBuiltForCullingWhileShapesMove)
{
    LoadPrecise("DEF Mover Transform { children Shape { geometry Box {} } }");
    TFramesPerSecond frames;
    // The shape moves in each of these frames, and each time the octree for culling must be
    // absent.
    for (int frame = 1; frame < 30; ++frame) {
        frames.InternalUpdateBegin();
        Scene.Node<TTransformNode>("Mover").SetTranslation({float(frame), 0, 0});
        Scene.FinishTransformationChanges();
        EXPECT_EQ(Scene.InternalOctreeForCulling(), nullptr);
    }

    // Now frames pass without a move, after which the octree may be built.
    for (int frame = 0; frame < 30; ++frame)
        frames.InternalUpdateBegin();
    EXPECT_NE(Scene.InternalOctreeForCulling(), nullptr);
}

TEST_F(SceneCollisions, InfoJoinsItsParagraphs)
{
    LoadShape("geometry TriangleSet { coord Coordinate { point [0 0 0, 2 0 0, 0 1 0] } }");
    // A lone triangle shares none of its three edges with another, so all of them are border
    // edges.
    EXPECT_THAT(Info(Scene, {.ManifoldAndBorderEdges = true}),
                testing::StartsWith("Edges detection: all edges split into 0 manifold edges and 3 border edges."));
    // The box measures 2, 1 and 0, which averages to 1.00. An empty line parts the two paragraphs.
    EXPECT_EQ(Info(Scene, {.TriangleVerticesCounts = true, .BoundingBox = true}),
              "Scene contains 1 triangles and 3 vertices.\n\nBounding box : " + Scene.BoundingBox().ToString() +
                  ", average size : 1.00\n");
}

} // namespace
} // namespace tarn
