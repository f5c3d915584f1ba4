/*
 * Checks how behaviors are attached to transforms, updated, found and told of changes, and how two
 * ready-made ones place their parents. A recorder writes a word into a shared log for each hook it
 * receives, so a test compares a whole sequence of calls as one string. Taking the log also
 * empties it, which separates one step from the next. The billboard and surface tests instead
 * trigger a render or an update and compare the resulting transforms.
 */
#include "TestWorld.h"
#include "transform/behaviors/Billboard.h"
#include "transform/behaviors/StickToSurface.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TRecorder : public TTarnBehavior {
public:
    TPhysicsRole Role;
    TRemoveType Answer = TRemoveType::rtNone;

    explicit TRecorder(std::string& log, TPhysicsRole role = TPhysicsRole::None) : Role(role), FLog(log)
    {
        SetListenWorldChange(true);
    }

    // These two are no hooks of the behavior: they log only where a test registers them as
    // notifications of a transform.
    void Added(TTarnComponent&) { FLog += "added "; }
    void Removing(TTarnComponent&) { FLog += "removing "; }

    TRemoveType Update(float) override
    {
        FLog += "update ";
        return Answer;
    }

    TPhysicsRole PhysicsRole() const override { return Role; }
    void ParentWorldTransformChanged() override { FLog += "moved "; }
    void ParentWorldScaleChanged() override { FLog += "scaled "; }

protected:
    void ParentChanged() override { FLog += "changed "; }
    void ParentAfterAttach() override { FLog += "+parent "; }
    void ParentBeforeDetach() override { FLog += "-parent "; }
    void WorldAfterAttach() override { FLog += "+world "; }
    void WorldBeforeDetach() override { FLog += "-world "; }

private:
    // A reference, so the string must outlive the recorder, which may still log while it is being
    // detached.
    std::string& FLog;
};

struct TLog {
    std::string Log;
    std::string Take() { return std::exchange(Log, {}); }
};

// The order of the bases matters: the log is built before the world and destroyed after it, so
// recorders can write to it while the world goes.
struct Behavior : TLog, TWorldTest {};

TEST_F(Behavior, HooksComeInOrder)
{
    TTarnTransform& a = Root.Put(Root);
    TTarnTransform& b = Root.Put(Root);
    TRecorder listener(Log);
    a.BeforeBehaviorRemove().AddNotification<&TRecorder::Removing>(listener);
    b.OnBehaviorAdded().AddNotification<&TRecorder::Added>(listener);

    TRecorder& behavior = Root.Create<TRecorder>(Log);
    a.AddBehavior(behavior);
    // Adding it again to the same parent does nothing, so the log holds one attachment.
    a.AddBehavior(behavior);
    EXPECT_EQ(Take(), "+parent changed +world ");

    // Adding it to another parent detaches it from the first. The notification of a comes before
    // any detaching, that of b after all attaching.
    b.AddBehavior(behavior);
    EXPECT_EQ(Take(), "removing -world -parent changed +parent changed +world added ");

    // Taking the parent out of the world leaves the behavior attached to it, so only the world
    // hooks run.
    Root.Remove(b);
    Root.Add(b);
    EXPECT_EQ(Take(), "-world +world ");

    behavior.Free();
    EXPECT_EQ(Take(), "-world -parent ");
    EXPECT_TRUE(b.Behaviors().empty());

    b.AddBehavior(b.Create<TRecorder>(Log));
    Take();
    b.Free();
    EXPECT_EQ(Take(), "-world -parent changed ");
}

TEST_F(Behavior, OneThatLeavesDoesNotCostTheNextItsUpdate)
{
    // The observer turns empty once the behavior is freed, which the last line checks without
    // touching a dead object.
    const TObserver<TRecorder> leaving(&Root.Create<TRecorder>(Log));
    leaving->Answer = TRemoveType::rtRemoveAndFree;
    Root.AddBehavior(*leaving);
    Root.AddBehavior(Root.Create<TRecorder>(Log));
    Take();

    // The first recorder leaves the list in the middle of this update; the second must still get
    // its turn.
    Root.Update(0);
    EXPECT_EQ(Take(), "update -world -parent changed update ");
    EXPECT_FALSE(leaving);
}

TEST_F(Behavior, IsFoundByClass)
{
    TTarnTransform& a = Root.Put(Root);
    // The first request on a transform creates the behavior and later ones return the same object.
    TTarnBillboard& last = Root.Put(Root).FindRequiredBehavior<TTarnBillboard>();
    TTarnBillboard& deep = Root.Put(a).FindRequiredBehavior<TTarnBillboard>();
    TTarnBillboard& first = a.FindRequiredBehavior<TTarnBillboard>();

    EXPECT_EQ(&a.FindRequiredBehavior<TTarnBillboard>(), &first);
    // The order follows the tree, not creation: a, then the child of a, then the next child of
    // Root.
    EXPECT_THAT(Root.FindAllBehaviors<TTarnBillboard>(), ElementsAre(&first, &deep, &last));
    EXPECT_ERROR(a.AddBehavior(last), EError, "because: Only one TTarnBillboard behavior can be added");
    // The refused move must not have detached the behavior from its present parent.
    EXPECT_NE(last.Parent(), nullptr);
}

TEST_F(Behavior, BodiesHearOfTheirAncestors)
{
    TTarnTransform& body = Root.Create<TTarnTransform>();
    body.AddBehavior(Root.Create<TRecorder>(Log, TPhysicsRole::RigidBody));
    body.AddBehavior(Root.Create<TRecorder>(Log, TPhysicsRole::Collider));
    TTarnTransform& ancestor = Root.Put(Root);
    // A transform stands between the two, so a change has to travel down two levels to reach the
    // body.
    Root.Put(ancestor).Add(body);
    Take();

    ancestor.SetScale({2, 2, 2});
    EXPECT_EQ(Take(), "moved scaled ");
    // A second change before the next update logs only the scale; the move is logged again after
    // Root.Update.
    ancestor.SetScale({-2, 2, 2});
    EXPECT_EQ(Take(), "scaled ");

    Root.Update(0);
    Take();
    ancestor.Translate({1, 0, 0});
    EXPECT_EQ(Take(), "moved ");

    body.SetExists(false);
    body.SetExists(true);
    EXPECT_THAT(Warnings.Texts(), ElementsAre(HasSubstr("changed multiple times in a single frame")));
}

TEST_F(Behavior, BillboardFacesTheCamera)
{
    TTarnTransform& parent = Root.Put(Root);
    // The parent is turned by one radian about Y, so the billboard has to undo that for its world
    // direction to come out right.
    parent.SetRotation({0, 1, 0, 1});
    TTarnTransform& sprite = Root.Put(parent);
    TTarnBillboard& billboard = sprite.FindRequiredBehavior<TTarnBillboard>();
    const TVector3 down = Vector3(0, -1, -1).Normalize();
    TTestRenderParams params({{5, 5, 0}, down, Vector3(0, 1, -1).Normalize()});

    // Facing against the camera's direction gives (0, 1, 1); turning about Y alone drops the
    // height, which leaves (0, 0, 1).
    Root.Render(params);
    EXPECT_THAT(sprite.WorldDirection(), IsNear(Vector3(0, 0, 1)));

    // Now it faces the camera's position: (5, 5, 0) from the origin, without the height, is (1, 0,
    // 0).
    billboard.MatchCameraDirection = false;
    Root.Render(params);
    EXPECT_THAT(sprite.WorldDirection(), IsNear(Vector3(1, 0, 0)));

    billboard.MatchCameraDirection = true;
    // A zero axis frees the rotation, so the sprite takes the full opposite direction and the
    // camera's up vector as well.
    billboard.AxisOfRotation = {};
    Root.Render(params);
    EXPECT_THAT(sprite.WorldDirection(), IsNear(-down));
    EXPECT_THAT(sprite.WorldView().Up, IsNear(params.Camera.View.Up));
}

TEST_F(Behavior, SticksToATransformedSurface)
{
    TTarnTransform& terrain = Root.Put(Root, {10, 3, 0});
    terrain.SetScale({2, 2, 2});
    Root.Put<TBlock>(terrain);
    // The group's offset puts the tree at a world height of 1 + 2 = 3, so mixing local and world
    // coordinates would show in the result.
    TBlock& tree = Root.Put<TBlock>(Root.Put(Root, {0, 1, 0}), {11, 2, 0});
    TTarnStickToSurface& stick = tree.FindRequiredBehavior<TTarnStickToSurface>();
    stick.SetTarget(&terrain);

    Root.UpdateIncreaseTime(0);
    EXPECT_EQ(tree.Translation(), Vector3(11, 2, 0)) << "only at design";

    stick.OnlyAtDesign = false;
    Root.UpdateIncreaseTime(0);
    // A height of 1 on the block is doubled by the terrain's scale and added to its 3, which gives
    // 5.
    EXPECT_THAT(tree.WorldTranslation(), IsNear(Vector3(11, 5, 0)));

    // Root contains the tree itself, and two updates must still give just one warning.
    stick.SetTarget(&Root);
    Root.UpdateIncreaseTime(0);
    Root.UpdateIncreaseTime(0);
    EXPECT_THAT(Warnings.Texts(), ElementsAre(HasSubstr("collision with ourselves")));
}

} // namespace
} // namespace tarn
