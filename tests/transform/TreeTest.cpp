/*
 * Builds small trees of transforms under a root, changes them, and checks child lists, world
 * pointers, listener lists and update counts afterwards. One transform may hang in a tree along
 * several paths, so two tests insert the same one more than once and watch what is left after a
 * removal or a destruction. Others cover refused insertions, inherited existence, the route of a
 * press and the main camera. TLeaving answers its update with a chosen removal, which shows how
 * the world treats children that leave while it walks over them.
 */
#include "TestWorld.h"
#include "input/InputEvents.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using Tree = TWorldTest;

TEST_F(Tree, CountsThePathsThatLeadToATransform)
{
    TTarnTransform& twice = Root.Put(Root);
    Root.Add(twice);
    // Its parent already hangs under Root twice, so this child starts with two world references
    // although it is put in once.
    TTarnTransform& addedLater = Root.Put(twice);
    addedLater.SetListenPressRelease(true);
    EXPECT_EQ(addedLater.WorldReferences(), 2u);

    // One of the two paths remains, so the child keeps its world and its single place in the
    // listener list. Only the second removal takes the last path away.
    Root.Remove(twice);
    EXPECT_EQ(addedLater.World(), &Root);
    EXPECT_THAT(Root.InternalPressReleaseListeners(), ElementsAre(&addedLater));

    Root.Remove(twice);
    EXPECT_EQ(addedLater.World(), nullptr);
    EXPECT_THAT(Root.InternalPressReleaseListeners(), ElementsAre());
    EXPECT_THAT(Warnings.Texts(), ElementsAre());
}

TEST_F(Tree, RefusedInsertionChangesNothing)
{
    TTestRoot other;
    TTarnTransform& foreign = other.Put(other);
    TTarnTransform carrier;
    TTarnTransform& child = Root.Put(Root);

    EXPECT_THROW(Root.Add(foreign), ECannotAddToAnotherWorld);
    EXPECT_EQ(foreign.Parent(), &other);

    carrier.Add(foreign);
    // The carrier itself has no world; the obstacle is the child it holds. The refusal has to
    // leave the carrier without a world too.
    EXPECT_THROW(Root.SetItem(0, carrier), ECannotAddToAnotherWorld);
    EXPECT_EQ(carrier.World(), nullptr);

    // The inner Put makes a transform below the child, so taking it as a parent would close a
    // loop.
    EXPECT_ERROR(child.SetParent(&Root.Put(child)), EError, "to itself or to one of its descendants");
    // Root holds one child, so index 2 lies beyond the place just after the last one.
    EXPECT_THROW(Root.Insert(2, Root.Create<TTarnTransform>()), EListError);
    EXPECT_THAT(Root.Children(), ElementsAre(&child));
}

TEST_F(Tree, DestroyedTransformLeavesEveryListAndFreesNoChild)
{
    TTarnTransform child;
    TTarnTransform& holder = Root.Put(Root);
    auto doomed = std::make_unique<TTarnTransform>();
    doomed->Add(child);
    Root.Add(*doomed);
    holder.Add(*doomed);
    holder.Add(*doomed);
    // This removal is still pending when the transform is destroyed, so the update further down
    // must cope with an entry whose target is gone.
    holder.RemoveDelayed(*doomed);

    doomed.reset();
    Root.UpdateIncreaseTime(0);

    EXPECT_THAT(Root.Children(), ElementsAre(&holder));
    EXPECT_EQ(holder.Count(), 0u);
    // The child belongs to the test, not to its parent, so the parent's end merely detaches it.
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_EQ(child.World(), nullptr);
}

TEST_F(Tree, TransformsOutliveTheirWorld)
{
    // Declared outside the inner block, so the world is destroyed first while the camera is still
    // its main camera and a press listener.
    TTarnCamera camera;
    camera.SetListenPressRelease(true);
    {
        TTestRoot world;
        world.Put(world).Add(camera);
        world.SetMainCamera(&camera);
    }
    EXPECT_EQ(camera.World(), nullptr);
    EXPECT_ERROR(camera.WorldTransform(), ETransformParentUndefined, "not available for  TTarnCamera");
    EXPECT_ERROR(Root.CheckParent(), ETransformParentUndefined, "This is the root node");
}

TEST_F(Tree, ExistenceDescends)
{
    TTarnTransform& parent = Root.Put(Root);
    TBlock& block = Root.Put<TBlock>(Root.Put(parent));

    parent.SetExists(false);
    // Exists is the control's own flag, while ExistsInRoot also depends on the ancestors; here it
    // is a grandparent that is switched off.
    EXPECT_TRUE(block.Exists());
    EXPECT_FALSE(block.ExistsInRoot());
    EXPECT_TRUE(Root.BoundingBox().IsEmpty());

    block.SetParent(&Root);
    EXPECT_TRUE(block.ExistsInRoot());
    EXPECT_EQ(Root.BoundingBox(), block.Box);

    block.InternalExcludeFromParentBoundingVolume = true;
    EXPECT_TRUE(Root.BoundingBox().IsEmpty());
}

struct TLeaving : TTarnTransform {
    TRemoveType Answer = TRemoveType::rtNone;
    int Updates = 0;

    TRemoveType Update(float) override
    {
        ++Updates;
        return Answer;
    }
};

TEST_F(Tree, UpdateRemovesThoseThatAskAndSkipsNoOther)
{
    // Two of the five are freed on the way. An observer turns false then, where a plain reference
    // could no longer be examined.
    const TObserver<TLeaving> removed(&Root.Put<TLeaving>(Root)), freed(&Root.Put<TLeaving>(Root)),
        staying(&Root.Put<TLeaving>(Root)), absent(&Root.Put<TLeaving>(Root)), delayed(&Root.Put<TLeaving>(Root));
    removed->Answer = TRemoveType::rtRemove;
    freed->Answer = TRemoveType::rtRemoveAndFree;
    absent->SetExists(false);
    // The second argument asks for freeing as well, so this observer is expected to be empty at
    // the end.
    Root.RemoveDelayed(*delayed, true);

    Root.Update(0);
    Root.Update(0);

    EXPECT_THAT(Root.Children(), ElementsAre(staying.Get(), absent.Get()));
    EXPECT_EQ(staying->Updates, 1) << "once in a frame";
    EXPECT_EQ(absent->Updates, 0);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(freed);
    EXPECT_FALSE(delayed);
}

TEST_F(Tree, APressStopsAtTheFirstThatHandlesIt)
{
    struct TButton : TTarnTransform {
        int Presses = 0;
        // The count is raised before the comparison, so the first call already returns true and
        // handles the press.
        bool Press(const TInputPressRelease&) override { return ++Presses > 0; }
    };
    TTarnTransform& absent = Root.Put(Root);
    absent.SetExists(false);
    // It comes first in tree order, yet its parent does not exist, so the press passes it by and
    // reaches the nested one next.
    TButton& hidden = Root.Put<TButton>(absent);
    TButton& first = Root.Put<TButton>(Root.Put(Root));
    TButton& second = Root.Put<TButton>(Root);

    EXPECT_TRUE(Root.Press({}));
    EXPECT_FALSE(Root.Release({}));
    EXPECT_THAT((std::array{hidden.Presses, first.Presses, second.Presses}), ElementsAre(0, 1, 0));
}

TEST_F(Tree, MainCameraGivesGravityUntilItIsDestroyed)
{
    TTarnCamera& camera = Root.Put<TTarnCamera>(Root);
    Root.Put(Root);
    camera.SetGravityUp({0, 0, -3});
    Root.SetMainCamera(&camera);
    // The third component is the only one that is not zero, so the coordinate is 2, counted from
    // 0, whatever its sign or length.
    EXPECT_EQ(Root.GravityCoordinate(), 2);

    Root.ClearExceptCameras();
    EXPECT_THAT(Root.Children(), ElementsAre(&camera));

    // Read after the clear, so that changes made by the clear stay out of the difference.
    const uint64_t before = Root.InternalVisibleStateId;
    camera.Free();
    EXPECT_EQ(Root.GravityUp(), Vector3(0, 1, 0));
    // It leaves the tree, and the world loses its main camera.
    EXPECT_EQ(Root.InternalVisibleStateId, before + 2);
}

} // namespace
} // namespace tarn
