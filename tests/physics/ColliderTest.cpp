/*
 * Checks that colliders take the right size, place and scale, and that the engine shapes built
 * from them follow. Most tests put a parent with a known box into the fixture's world, attach a
 * collider and then a rigid body, and read back either the collider's own properties or the
 * geometry of its engine shape. The engine shape is read only where a rigid body is attached as
 * well. Other tests cover refused setups, triangle meshes and the visualization shown while
 * designing.
 */
#include "PhysicsFixture.h"
#include "physics/PhysicsError.h"
#include "physics/colliders/CapsuleCollider.h"
#include "physics/colliders/MeshCollider.h"
#include "physics/engine/PhysicsMesh.h"

namespace tarn {
namespace {

using Collider = TPhysicsTest;

TEST_F(Collider, SizesItselfByItsParent)
{
    struct TCase {
        TBox3D Box;
        bool Mode2D;
        TVector3 BoxSize;
        float SphereRadius;
    };
    // The last two boxes measure 2 by 0.001 by 2. In 3D the height is raised to 0.01, and the
    // sphere takes half the average side: (2 + 0.001 + 2) / 3 / 2, about 0.667. In 2D the height
    // becomes 1 and the depth 100.
    const TCase cases[] = {
        {{}, false, {0.01f, 0.01f, 0.01f}, 0.01f},
        {{}, true, {1, 1, 100}, 1},
        {{{0, -0.0005f, 0}, {2, 0.0005f, 2}}, false, {2, 0.01f, 2}, 0.5f * (4.001f / 3)},
        {{{0, -0.0005f, 0}, {2, 0.0005f, 2}}, true, {2, 1, 100}, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Box.ToString() + (c.Mode2D ? " 2D" : " 3D"));
        TBoxed& parent = Put({}, c.Box);
        TTarnBoxCollider box;
        // The mode is set before the collider is added, so that it already applies when the
        // parent's box gives the size.
        box.SetMode2D(c.Mode2D);
        parent.AddBehavior(box);
        EXPECT_THAT(box.Size(), IsNear(c.BoxSize));
        EXPECT_THAT(box.Translation(), IsNear(c.Box.IsEmpty() ? TVector3() : c.Box.Center()));
        EXPECT_TRUE(box.AutoSize());

        // A parent accepts one collider at a time, so the box has to go before the sphere is
        // added.
        parent.RemoveBehavior(box);
        TTarnSphereCollider sphere;
        sphere.SetMode2D(c.Mode2D);
        parent.AddBehavior(sphere);
        EXPECT_NEAR(sphere.Radius(), c.SphereRadius, 1e-5);
    }

    TTarnCapsuleCollider& capsule = Attach<TTarnCapsuleCollider>(Put({}, {{0, 0, 0}, {1, 0.5f, 1}}));
    // The capsule fills the box's height of 0.5: two radii of 0.249 and a middle part of 0.002.
    EXPECT_NEAR(capsule.Radius(), 0.249f, 1e-6);
    EXPECT_NEAR(capsule.Height(), 0.002f, 1e-6);
    EXPECT_THAT(capsule.Translation(), IsNear(Vector3(0.5f, 0.25f, 0.5f)));

    TTarnPlaneCollider& plane = Attach<TTarnPlaneCollider>(Put({}, {{-2, 0, -2}, {2, 0.2f, 2}}));
    EXPECT_EQ(plane.Normal(), Vector3(0, 1, 0));
    // The plane lies on top of the box, at Y = 0.2, not through its center.
    EXPECT_NEAR(plane.Distance(), 0.2f, 1e-6);
}

TEST_F(Collider, ASizeByHandEndsAutoSizeAndOnlyAChangeThatMattersRebuilds)
{
    TBoxed& parent = Put({}, {{-1, -1, -1}, {1, 1, 1}});
    TTarnSphereCollider& sphere = Attach<TTarnSphereCollider>(parent);
    Attach<TTarnRigidBody>(parent);
    // Scaling keeps the automatic size; only setting the radius itself ends it.
    sphere.SetSizeScale(2);
    EXPECT_TRUE(sphere.AutoSize());
    sphere.SetRadius(1.25f);
    EXPECT_FALSE(sphere.AutoSize());

    // Asks the collider for its shape on each call, so that a rebuilt shape is seen. std::get
    // throws if the geometry is not a sphere.
    const auto engineRadius = [&] { return std::get<TPhysicsShapeSphere>(sphere.PhysicsShape()->Geometry()).Radius; };
    EXPECT_FLOAT_EQ(engineRadius(), 2.5f);
    // The collider keeps the new radius, but a difference of 0.00005 is too small to rebuild the
    // shape. A rebuild would have given 2.5001.
    sphere.SetRadius(1.25005f);
    EXPECT_EQ(sphere.Radius(), 1.25005f);
    EXPECT_FLOAT_EQ(engineRadius(), 2.5f);
    sphere.SetRadius(1.5f);
    EXPECT_FLOAT_EQ(engineRadius(), 3);
}

TEST_F(Collider, TakesTheParentsWorldScale)
{
    TBoxed& scaled = Put({0, 10, 0});
    scaled.SetScale({2, 2, 2});
    TBoxed& parent = Put({}, {}, &scaled);
    TTarnBoxCollider& box = Attach<TTarnBoxCollider>(parent);
    box.SetSize({1, 2, 3});
    box.SetSizeScale(0.5f);
    box.SetTranslation({1, 0, 0});
    TTarnRigidBody& body = Attach<TTarnRigidBody>(parent);

    // Half of the size, times the size scale, times the world scale: for X, 1 / 2 * 0.5 * 2 = 0.5.
    EXPECT_THAT(std::get<TPhysicsShapeBox>(box.PhysicsShape()->Geometry()).HalfExtents, IsNear(Vector3(0.5f, 1, 1.5f)));
    // The offset of 1 is doubled by the world scale and added to the parent's place at 0, 10, 0.
    // The body itself stays at the parent's origin.
    EXPECT_THAT(TranslationFromMatrix(box.PhysicsShape()->InterpolatedWorldMatrix()), IsNear(Vector3(2, 10, 0)));
    EXPECT_THAT(TranslationFromMatrix(body.PhysicsBody()->WorldTransformation()), IsNear(Vector3(0, 10, 0)));

    scaled.SetScale({4, 4, 4});
    EXPECT_THAT(std::get<TPhysicsShapeBox>(box.PhysicsShape()->Geometry()).HalfExtents, IsNear(Vector3(1, 2, 3)));

    // An uneven scale gives a warning once; the next uneven scale adds no other.
    scaled.SetScale({1, 2, 1});
    EXPECT_EQ(Warnings.Take().size(), 1u);
    scaled.SetScale({1, 3, 1});
    EXPECT_TRUE(Warnings.Take().empty());
}

TEST_F(Collider, RefusesASecondAndABoxWithoutSize)
{
    TBoxed& parent = Put({});
    Attach<TTarnSphereCollider>(parent);
    // Created without being attached, so that the error comes from the AddBehavior call under
    // test.
    TTarnBoxCollider& box = Root.Create<TTarnBoxCollider>();
    EXPECT_ERROR(parent.AddBehavior(box), EError, "Only one TTarnCollider behavior can be added");

    TBoxed& flat = Put({});
    // One zero side is enough to be refused. The error comes when the rigid body is added, not
    // when the size is set.
    Attach<TTarnBoxCollider>(flat).SetSize({1, 0, 1});
    EXPECT_ERROR(Attach<TTarnRigidBody>(flat), EPhysicsError, "You must assign positive Size to TTarnBoxCollider");
}

/// Two triangles, one of which faces down.
class TTwoTriangles : public TTarnTransform {
public:
    bool HasColliderMesh() const override { return true; }

    // Emits a 10 by 10 square at Y = 0, split along the diagonal where X + Z = 0.
    void ColliderMesh(const TTriangleEvent& triangle) override
    {
        const TTriangle3 up = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
        triangle(nullptr, {{-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}}, up, {}, {});
        triangle(nullptr, {{5, 0, 5}, {5, 0, -5}, {-5, 0, 5}}, up, {}, {});
    }
};

TEST_F(Collider, MeshesHoldTheirTransformsTrianglesOnBothSides)
{
    TTwoTriangles& ground = Root.Create<TTwoTriangles>();
    Root.Add(ground);
    TTarnMeshCollider& mesh = Attach<TTarnMeshCollider>(ground);
    mesh.SetMesh(&ground);
    Attach<TTarnRigidBody>(ground);
    EXPECT_EQ(mesh.PhysicsMesh()->TriangleCount(), 2u);
    // A double-sided mesh holds each triangle twice, and the change takes effect although the body
    // is already attached.
    mesh.SetDoubleSided(true);
    EXPECT_EQ(mesh.PhysicsMesh()->TriangleCount(), 4u);

    // Falls at X = 2, Z = 2, which lies over the second triangle, and must come to rest on it.
    TTarnRigidBody& ball = Ball({2, 1, 2});
    Run(120);
    EXPECT_NEAR(ball.Parent()->Translation().Y, 0.5f, 0.02);

    // The ball's parent offers no collider mesh, so the old triangles are dropped and a warning is
    // given.
    mesh.SetMesh(ball.Parent());
    EXPECT_EQ(mesh.PhysicsMesh()->TriangleCount(), 0u);
    EXPECT_THAT(Warnings.Take(), testing::ElementsAre(testing::HasSubstr("HasColliderMesh is false")));
}

TEST(PhysicsMesh, RefusesATriangleBeyondItsVerticesOrNormals)
{
    TPhysicsMesh mesh;
    for (int i = 0; i < 3; ++i)
        mesh.AddVertex({float(i), 0, 0});
    mesh.AddNormal({0, 1, 0});
    mesh.AddTriangle({0, 1, 2}, {0, 0, 0});
    // Vertices 0 to 2 and normal 0 exist, so vertex 3 and normal 1 are each one past the end. A
    // refused triangle is not kept, and the count stays at 1.
    EXPECT_ERROR(mesh.AddTriangle({0, 1, 3}, {0, 0, 0}), EError, "vertex 3");
    EXPECT_ERROR(mesh.AddTriangle({0, 1, 2}, {0, 1, 0}), EError, "normal 1");
    EXPECT_EQ(mesh.TriangleCount(), 1u);
}

/// Remembers the radius that it was last shown.
struct TShownRadius : TColliderVisualization {
    // Static, because the collider owns the visualization and the test has no object to ask.
    static inline float Radius = 0;
    static inline int Alive = 0;

    TShownRadius() { ++Alive; }
    ~TShownRadius() override { --Alive; }
    void Update(TTarnCollider& collider) override
    {
        // The cast is unchecked, so this visualization may be used with sphere colliders only.
        Radius = static_cast<TTarnSphereCollider&>(collider).Radius() * collider.TotalScale();
    }

    static std::unique_ptr<TColliderVisualization> Make(TTarnCollider&) { return std::make_unique<TShownRadius>(); }
};

TEST_F(Collider, ADesignToolSeesTheShapeChange)
{
    // Set before designing begins, since that is when the collider needs a visualization.
    const TScopedValue<decltype(ColliderVisualizationFactory)> factory(ColliderVisualizationFactory,
                                                                       TShownRadius::Make);
    TBoxed& parent = Put({});
    TTarnSphereCollider& sphere = Attach<TTarnSphereCollider>(parent);
    sphere.InternalDesigningBegin();
    EXPECT_EQ(TShownRadius::Alive, 1);
    sphere.SetRadius(3);
    sphere.SetSizeScale(2);
    // Both setters must refresh the visualization: a radius of 3 times a scale of 2 is 6.
    EXPECT_EQ(TShownRadius::Radius, 6);

    // Removing the collider from its parent must destroy the visualization, even though the
    // designing was not ended first.
    parent.RemoveBehavior(sphere);
    EXPECT_EQ(TShownRadius::Alive, 0);
}

} // namespace
} // namespace tarn
