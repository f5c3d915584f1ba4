/*
 * Puts colliders, bodies and joints on transforms and checks both how they move and what they show
 * a designer. One test lets frames run until a box from a design text has landed, then reads its
 * place and the pixels. The others turn on the helper shapes of a collider or joint, which become
 * children of a transform, and so compare the number of children before and after. What is shown
 * by a begin or create call is taken away by its matching end or destroy call.
 */
#include "ViewportFixture.h"
#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/component/Design.h"
#include "math/Directions.h"
#include "physics/Register.h"
#include "physics/RigidBody.h"
#include "physics/colliders/BoxCollider.h"
#include "physics/colliders/CapsuleCollider.h"
#include "physics/colliders/PlaneCollider.h"
#include "physics/joints/HingeJoint.h"
#include "physics/joints/RopeJoint.h"
#include "renderer/components/Primitives.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

/// A white floor lit from above and behind the camera, and a red box above it, which falls and lands on the floor.
constexpr std::string_view FallingBoxDesign = R"({
  "$$ClassName": "TTarnTransform",
  "Name": "Room",
  "$Children": [
    {
      "$$ClassName": "TTarnDirectionalLight",
      "Name": "Sun",
      "Intensity": 3,
      "RotationPersistent": {"$$ClassName": "TTarnVector4RotationPersistent", "X": 1, "W": -0.7853982}
    },
    {
      "$$ClassName": "TTarnBox",
      "Name": "Floor",
      "SizePersistent": {"$$ClassName": "TTarnVector3Persistent", "X": 20, "Y": 1, "Z": 20},
      "TranslationPersistent": {"$$ClassName": "TTarnVector3Persistent", "Y": -0.5},
      "$Behaviors": [
        {"$$ClassName": "TTarnRigidBody", "Name": "FloorBody", "Dynamic": false},
        {"$$ClassName": "TTarnBoxCollider", "Name": "FloorCollider"}
      ]
    },
    {
      "$$ClassName": "TTarnBox",
      "Name": "Crate",
      "ColorPersistent": {"$$ClassName": "TTarnColorPersistent", "Red": 1, "Green": 0, "Blue": 0, "Alpha": 1},
      "TranslationPersistent": {"$$ClassName": "TTarnVector3Persistent", "Y": 3.5},
      "$Behaviors": [
        {"$$ClassName": "TTarnRigidBody", "Name": "CrateBody"},
        {"$$ClassName": "TTarnBoxCollider", "Name": "CrateCollider"}
      ]
    }
  ]
})";

class PhysicsDesign : public TViewportTest {
protected:
    PhysicsDesign()
    {
        // The design text names physics classes, which must be registered before it is read.
        RegisterPhysics();
        Load("NavigationInfo { headlight FALSE }");
        // Blue sets the background apart from both the red box and the white floor.
        Viewport.BackgroundColor = {0, 0, 1, 1};
        // Looking at the floor from the side, a little above it.
        Viewport.Camera()->SetWorldView({{0, 1.5f, 9}, {0, -0.05f, -1}, {0, 1, 0}});
    }

    ~PhysicsDesign() override
    {
        // Room is null in tests that load no design. Otherwise it leaves the world here, before
        // Owner frees it.
        if (Room)
            Viewport.Items().Remove(*Room);
    }

    // Everything read from the design belongs to Owner, so tests find its parts there by name. To
    // be called once in a test, since Room remembers a single root for the removal. A root that is
    // no transform makes the cast throw.
    TTarnTransform& LoadRoom()
    {
        Room = &dynamic_cast<TTarnTransform&>(StringToComponent(FallingBoxDesign, Owner));
        Viewport.Items().Add(*Room);
        return *Room;
    }

    TTarnComponent Owner;
    TTarnTransform* Room = nullptr;
};

TEST_F(PhysicsDesign, DropsTheBoxOntoTheLitFloor)
{
    LoadRoom();
    auto& crate = Owner.FindRequiredComponent<TTarnBox>("Crate");
    Frame();
    // The place on the screen is kept, because the same pixel is read again once the box has left
    // it.
    const TVector2 crateAtStart = Viewport.PositionFromWorld(crate.WorldTranslation());
    EXPECT_THAT(ColorAt(static_cast<int>(crateAtStart.X), static_cast<int>(crateAtStart.Y)).X, testing::Gt(100));

    // The box has 2.5 units to fall, from a centre at 3.5 to one at 1, half its size above the
    // floor.
    for (int frame = 0; frame < 180; ++frame)
        Frame();
    SavePicture("falling-box");
    // The box of size 2 rests on the floor, whose top is at 0.
    EXPECT_NEAR(crate.Translation().Y, 1, 0.05);
    EXPECT_NEAR(crate.Translation().X, 0, 0.05);

    const TVector2 crateNow = Viewport.PositionFromWorld(crate.WorldTranslation());
    const TVector3Byte landed = ColorAt(static_cast<int>(crateNow.X), static_cast<int>(crateNow.Y));
    EXPECT_GT(landed.X, 100);
    // Little green tells the red box from the white floor, which has as much green as red.
    EXPECT_LT(landed.Y, 30);
    // Where the box was, the background shows now; the floor in front of it is lit white.
    EXPECT_EQ(ColorAt(static_cast<int>(crateAtStart.X), static_cast<int>(crateAtStart.Y)), (TVector3Byte{0, 0, 255}));
    const TVector2 floor = Viewport.PositionFromWorld({0, 0, 4});
    const TVector3Byte floorColor = ColorAt(static_cast<int>(floor.X), static_cast<int>(floor.Y));
    EXPECT_GT(floorColor.X, 100);
    // Equal red and blue mean white light on a white floor; the background has no red.
    EXPECT_EQ(floorColor.X, floorColor.Z);
}

TEST_F(PhysicsDesign, ShowsTheShapeOfAColliderToADesigner)
{
    LoadRoom();
    auto& crate = Owner.FindRequiredComponent<TTarnBox>("Crate");
    auto& collider = Owner.FindRequiredComponent<TTarnBoxCollider>("CrateCollider");
    // A helper shape is added after the existing children, so this count is also its index.
    const size_t children = crate.Count();
    collider.InternalDesigningBegin();
    ASSERT_EQ(crate.Count(), children + 1);
    TTarnTransform& wireframe = crate.Item(children);
    EXPECT_TRUE(wireframe.IsTransient());
    EXPECT_FALSE(wireframe.Pickable);
    ASSERT_EQ(wireframe.Count(), 1u);
    auto& box = dynamic_cast<TTarnBox&>(wireframe.Item(0));
    // The design gives the collider no size, so it takes that of the box it belongs to.
    EXPECT_EQ(box.Size(), (TVector3{2, 2, 2}));
    EXPECT_EQ(box.RenderOptions().WireframeEffect(), TWireframeEffect::weWireframeOnly);

    collider.SetSizeScale(1.5f);
    EXPECT_EQ(box.Size(), (TVector3{3, 3, 3}));
    collider.SetTranslation({1, 0, 0});
    // The scale applies to the offset as well as to the size: 1 times 1.5 is 1.5, as 2 times 1.5
    // is 3.
    EXPECT_EQ(wireframe.Translation(), (TVector3{1.5f, 0, 0}));
    // The wireframe counts for nothing of the box's size.
    EXPECT_EQ(crate.BoundingBox().Size(), (TVector3{2, 2, 2}));

    // Its lines are drawn in orange, also around the box where it stands in the background.
    const auto orange = [](const std::vector<TVector4Byte>& pixels) {
        return std::ranges::count_if(
            pixels, [](const TVector4Byte& p) { return p.X > 200 && p.Y > 100 && p.Y < 200 && p.Z < 100; });
    };
    Frame();
    SavePicture("collider-wireframe");
    EXPECT_GT(orange(ReadPixels({0, 0, 200, 150})), 50);
    collider.InternalDesigningEnd();
    Frame();
    // No orange without the wireframe shows that the pixels counted before were its lines.
    EXPECT_EQ(orange(ReadPixels({0, 0, 200, 150})), 0);
    // A second round shows that the shape can be brought back after it was ended, and that ending
    // it again leaves no child behind.
    collider.InternalDesigningBegin();

    collider.InternalDesigningEnd();
    EXPECT_EQ(crate.Count(), children);
}

TEST_F(PhysicsDesign, ShowsACapsuleAsACylinderBetweenTwoSpheres)
{
    TTarnTransform& holder = Owner.Create<TTarnTransform>();
    Viewport.Items().Add(holder);
    auto& capsule = Owner.Create<TTarnCapsuleCollider>();
    holder.AddBehavior(capsule);
    capsule.SetRadius(0.5f);
    capsule.SetHeight(3);
    capsule.InternalDesigningBegin();
    ASSERT_EQ(holder.Count(), 1u);
    // The first level is the helper itself and the second the group that holds the three parts.
    TTarnTransform& parts = holder.Item(0).Item(0);
    ASSERT_EQ(parts.Count(), 3u);
    EXPECT_EQ(dynamic_cast<TTarnCylinder&>(parts.Item(0)).Height(), 3);
    EXPECT_EQ(dynamic_cast<TTarnSphere&>(parts.Item(1)).Radius(), 0.5f);
    // The height is that of the cylinder alone: the spheres are centred on its ends, at 3 / 2 up
    // and down, and the whole capsule measures 3 + 2 * 0.5 = 4.
    EXPECT_EQ(parts.Item(1).Translation(), (TVector3{0, 1.5f, 0}));
    EXPECT_EQ(parts.Item(2).Translation(), (TVector3{0, -1.5f, 0}));
    capsule.InternalDesigningEnd();
    // The fixture's destructor removes just Room, so a holder made in the test has to leave the
    // world here, before Owner frees it.
    Viewport.Items().Remove(holder);
}

TEST_F(PhysicsDesign, ShowsAPlaneWhereItsColliderHasIt)
{
    TTarnTransform& holder = Owner.Create<TTarnTransform>();
    Viewport.Items().Add(holder);
    auto& plane = Owner.Create<TTarnPlaneCollider>();
    holder.AddBehavior(plane);
    plane.SetDistance(2);
    plane.InternalDesigningBegin();
    ASSERT_EQ(holder.Count(), 1u);
    TTarnTransform& shown = holder.Item(0).Item(0);
    // Normals of every direction, also those the up axis turns away from.
    const TVector3 normals[] = {{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 3, 4}};
    for (const TVector3& normal : normals) {
        plane.SetNormal(normal);
        // The distance counts along the normal at length 1: {0, 3, 4} becomes (0, 0.6, 0.8), which
        // puts the plane at (0, 1.2, 1.6). The shape follows each new normal without being shown
        // afresh.
        const TVector3 unit = normal.Normalize();
        EXPECT_TRUE(Equals(shown.Translation(), unit * 2, 1e-5f)) << normal.ToString();
        EXPECT_TRUE(Equals(RotatePointAroundAxis(shown.Rotation(), {0, 1, 0}), unit, 1e-5f)) << normal.ToString();
    }
    plane.InternalDesigningEnd();
    Viewport.Items().Remove(holder);
}

TEST_F(PhysicsDesign, ShowsJointAnchorsThatMoveThemWhenDragged)
{
    LoadRoom();
    auto& crate = Owner.FindRequiredComponent<TTarnBox>("Crate");
    auto& hinge = Owner.Create<TTarnHingeJoint>();
    hinge.SetName("Door");
    hinge.SetAnchor({0, 1, 0});
    crate.AddBehavior(hinge);
    static int designChanges = 0;
    // Counts the requests to refresh the designer; the former handler comes back when the test
    // ends.
    const TScopedValue invalidate(InternalTarnDesignInvalidate, TSimpleNotifyEvent([] { ++designChanges; }));
    const size_t children = crate.Count();
    hinge.InternalCreateGizmos();
    ASSERT_EQ(crate.Count(), children + 1);
    TTarnTransform& tool = crate.Item(children);
    EXPECT_EQ(tool.Name(), "Door_Anchor");
    EXPECT_EQ(designChanges, 1);
    EXPECT_EQ(tool.Translation(), (TVector3{0, 1, 0}));

    // The link runs both ways: moving the handle sets the anchor, and setting the anchor moves the
    // handle. As a child of the box, the handle has the anchor's own coordinates.
    tool.SetTranslation({0, 0.5f, 0});
    EXPECT_EQ(hinge.Anchor(), (TVector3{0, 0.5f, 0}));
    hinge.SetAnchor({1, 0, 0});
    EXPECT_EQ(tool.Translation(), (TVector3{1, 0, 0}));

    // Moving the anchor asks for no refresh; creating and destroying the handle ask for one each.
    EXPECT_EQ(designChanges, 1);
    hinge.InternalDestroyGizmos();
    EXPECT_EQ(crate.Count(), children);
    EXPECT_EQ(designChanges, 2);
}

TEST_F(PhysicsDesign, DropsTheConnectedAnchorWithTheTransformThatHeldIt)
{
    LoadRoom();
    auto& crate = Owner.FindRequiredComponent<TTarnBox>("Crate");
    auto& floor = Owner.FindRequiredComponent<TTarnBox>("Floor");
    auto& rope = Owner.Create<TTarnRopeJoint>();
    rope.SetName("Rope");
    rope.SetConnected(&floor);
    crate.AddBehavior(rope);
    Frame();
    const size_t floorChildren = floor.Count();
    rope.InternalCreateGizmos();
    // The connected anchor is shown under the transform at the other end, not under the one that
    // holds the joint.
    ASSERT_EQ(floor.Count(), floorChildren + 1);
    // Watches the handle without owning it and turns null once it is freed, which makes the two
    // steps below visible.
    const TObserver<TTarnTransform> tool(&floor.Item(floorChildren));
    EXPECT_EQ(tool->Name(), "Rope_ConnectedAnchor");

    // The handle leaves the world with the transform, and goes when the joint's anchors are next shown.
    floor.Free();
    Frame();
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->Parent(), nullptr);
    // Changing an anchor makes the joint bring its handles up to date, and that is when the one
    // without a parent is freed.
    rope.SetAnchor({0, 0.5f, 0});
    EXPECT_FALSE(tool);
    // Must also work after one of the handles has already gone.
    rope.InternalDestroyGizmos();
}

} // namespace
} // namespace tarn
