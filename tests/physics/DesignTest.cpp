/*
 * Takes colliders, a rigid body and a hinge joint through JSON text and back and checks that their
 * settings survive. A test sets properties, writes the component with ComponentToJson, rebuilds it
 * with StringToComponent under the fixture's Root and compares the two. The transform and physics
 * classes are registered in the fixture's constructor, ahead of each test body.
 */
#include "base/component/Design.h"

#include "PhysicsFixture.h"
#include "base/json/Json.h"
#include "physics/Register.h"
#include "physics/joints/HingeJoint.h"
#include "transform/Register.h"

namespace tarn {
namespace {

struct Design : TPhysicsTest {
    Design()
    {
        RegisterTransform();
        RegisterPhysics();
    }

    static std::string Save(TTarnComponent& component) { return TJson::Stringify(ComponentToJson(component)); }
};

TEST_F(Design, KeepsWhatDiffersAndUpgradesTheOldScale)
{
    // The constructor has registered physics already, so this also shows that a repeated call
    // leaves the loading below working.
    RegisterPhysics();
    TTarnBoxCollider box;
    box.SetSize({1, 2, 3});
    box.SetFriction(0.25f);
    const std::string saved = TJson::Stringify(ComponentToJson(box));
    // Density was never set here, and a property still at its default is left out of the text.
    EXPECT_THAT(saved, testing::Not(testing::HasSubstr("Density")));

    auto& loaded = dynamic_cast<TTarnBoxCollider&>(StringToComponent(saved, Root));
    EXPECT_EQ(loaded.Size(), Vector3(1, 2, 3));
    EXPECT_FALSE(loaded.AutoSize());
    EXPECT_EQ(loaded.Friction(), 0.25f);

    auto& old = dynamic_cast<TTarnSphereCollider&>(StringToComponent(
        R"({"$$ClassName": "TTarnSphereCollider", "ScalePersistent": {"X": 2, "Y": 2, "Z": 2}})", Root));
    // Three equal factors of 2 in the old vector become the single factor 2.
    EXPECT_EQ(old.SizeScale(), 2);
    EXPECT_THAT(Warnings.Take(), testing::ElementsAre(testing::HasSubstr("renamed now to SizeScale")));
}

TEST_F(Design, KeepsBodiesAndJoints)
{
    TTarnTransform transform;
    TTarnRigidBody& body = transform.Create<TTarnRigidBody>();
    body.SetLockRotation(T3DCoords().set(0).set(2));
    body.SetCollisionDetection(TCollisionDetection::cdContinuous);
    body.SetLayer(7);
    body.SetDynamic(false);
    transform.AddBehavior(body);
    TTarnHingeJoint& hinge = transform.Create<TTarnHingeJoint>();
    hinge.SetAxis({1, 0, 0});
    hinge.SetMaxAngle(1.5f);
    hinge.SetBreakable(true);
    transform.AddBehavior(hinge);

    const std::string saved = Save(transform);
    auto& loaded = dynamic_cast<TTarnTransform&>(StringToComponent(saved, Root));
    auto* loadedBody = loaded.FindBehavior<TTarnRigidBody>();
    ASSERT_TRUE(loadedBody);
    EXPECT_EQ(loadedBody->LockRotation(), body.LockRotation());
    EXPECT_EQ(loadedBody->CollisionDetection(), TCollisionDetection::cdContinuous);
    EXPECT_EQ(loadedBody->Layer(), 7);
    EXPECT_FALSE(loadedBody->Dynamic());
    auto* loadedHinge = loaded.FindBehavior<TTarnHingeJoint>();
    ASSERT_TRUE(loadedHinge);
    EXPECT_EQ(loadedHinge->Axis(), Vector3(1, 0, 0));
    EXPECT_EQ(loadedHinge->MaxAngle(), 1.5f);
    EXPECT_TRUE(loadedHinge->Breakable());
    // Saving the copy must give the same text, which also catches a saved property that has no
    // check of its own above.
    EXPECT_EQ(Save(loaded), saved);
}

} // namespace
} // namespace tarn
