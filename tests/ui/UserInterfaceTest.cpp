/*
 * Checks the layout, child lists, serialization and drawing of user interface controls. Controls
 * are put into a container or under a parent; the tests then change one property at a time and
 * read back rectangles, warnings or pixels. Layout is worked out when a rectangle or size is asked
 * for and kept until something changes, so the order of changes and reads matters. The drawing
 * tests of the fixture run once for each pipeline.
 */
#include "base/component/Design.h"
#include "glbase/Primitives2D.h"
#include "images/ImageFiles.h"
#include "support/TemporaryFolder.h"
#include "support/TestContainer.h"
#include "support/Warnings.h"
#include "ui/Theme.h"
#include "ui/theme/ControlsImages.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TTarnUserInterface& AddChild(TTarnUserInterface& parent)
{
    // Creating the child and putting it in the parent's list are separate steps; without the
    // second it would take no part in layout or drawing.
    auto& child = parent.Create<TTarnUserInterface>();
    parent.InsertFront(child);
    return child;
}

// Gives the rectangle as left, bottom, width and height, so that one matcher can compare all four.
std::array<float, 4> Numbers(const TFloatRectangle& rect)
{
    return {rect.Left, rect.Bottom, rect.Width, rect.Height};
}

TEST(UserInterfaceTest, LayoutFollowsEveryChange)
{
    TInputContainer container;
    auto& parent = container.Add();
    parent.SetFullSize(true);
    parent.Border().SetAllSides(10);
    auto& child = AddChild(parent);
    child.SetWidthFraction(0.5f);
    child.Anchor(THorizontalPosition::hpRight, -5);
    // The border leaves 400 - 2 * 10 = 380, and half of that is 190. The right edge is at 400 - 10
    // - 5 = 385, so the left one is at 195.
    EXPECT_THAT(Numbers(child.RenderRect()), ElementsAre(195, 10, 190, 100));

    container.Resize(800, 300);
    EXPECT_THAT(Numbers(child.RenderRect()), ElementsAre(395, 10, 390, 100));

    container.SetScale(2);
    container.EventBeforeRender();
    // At scale 2 the 800 pixels are 400 units, so the child has its first layout again, doubled in
    // pixels. EffectiveRect stays in units.
    EXPECT_THAT(Numbers(child.RenderRect()), ElementsAre(390, 20, 380, 200));
    EXPECT_THAT(Numbers(child.EffectiveRect()), ElementsAre(195, 10, 190, 100));
    // From pixels to the child's own units: (400 - 390) / 2 = 5 and (40 - 20) / 2 = 10.
    EXPECT_EQ(child.ContainerToLocalPosition({400, 40}), TVector2(5, 10));

    child.SetFullSize(true);
    EXPECT_THAT(Numbers(child.RenderRect()), ElementsAre(20, 20, 760, 260));
    EXPECT_FALSE(parent.CapturesEventsAtPosition({-5, -5}));
    parent.Border().SetAllSides(0);
    // A full-size control without a border captures positions even outside the container; with a
    // border it keeps to its rectangle.
    EXPECT_TRUE(parent.CapturesEventsAtPosition({-5, -5}));
}

TEST(UserInterfaceTest, SizeFromChildrenNeedsNoContainer)
{
    TCapturedWarnings warnings;
    TTarnUserInterface parent;
    parent.SetAutoSizeToChildren(true);
    EXPECT_EQ(parent.EffectiveWidth(), 0);

    auto& child = AddChild(parent);
    child.SetWidth(50);
    child.SetTranslation({-30, 0});
    // The shift to the left counts as well: 30 + 50 = 80.
    EXPECT_EQ(parent.EffectiveWidth(), 80);

    // This child takes its size from the parent, which takes its own from the children. The loop
    // is broken by leaving the child out of the sum, with one warning: 80 + 5 = 85, which the
    // child then fills.
    AddChild(parent).SetFullSize(true);
    parent.SetAutoSizeToChildrenPaddingRight(5);
    EXPECT_EQ(parent.EffectiveWidth(), 85);
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("endless loop")));
    EXPECT_EQ(parent.Controls(1).EffectiveWidth(), 85);

    child.Free();
    // Only the full-size child is left, so there is nothing to measure, and the padding alone
    // gives no width.
    EXPECT_EQ(parent.EffectiveWidth(), 0);
}

TEST(UserInterfaceTest, SizeIsComputedOnceAndSurvivesAnError)
{
    struct TCounting : TTarnUserInterface {
        // Throws on the first call only. The failed sizing must not be kept as done, while the
        // next, successful one must serve all five reads, which makes two calls in all.
        void BeforeSizing() override { Check(++Count > 1, "first"); }
        int Count = 0;
    };
    TInputContainer container;
    auto& control = container.Add<TCounting>();
    auto& child = AddChild(control);

    EXPECT_THROW(control.RenderRect(), ECheckFailed);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(child.RenderRect().Width, 100);
    EXPECT_EQ(control.Count, 2);
}

TEST(UserInterfaceTest, ChildrenAreInOneListAndBehindThoseKeptInFront)
{
    TCapturedWarnings warnings;
    TInputContainer container;
    auto& parent = container.Add();
    auto& first = AddChild(parent);
    auto& kept = AddChild(parent);
    kept.SetKeepInFront(true);
    // Goes in front of "first" but stays behind "kept". The next line moves nothing, since "first"
    // is already in the list.
    auto& late = AddChild(parent);
    parent.InsertFrontIfNotExists(first);
    EXPECT_THAT(parent.Controls(), ElementsAre(&first, &late, &kept));

    first.InsertFront(late);
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("already a part of other UI list")));
    EXPECT_THAT(parent.Controls(), ElementsAre(&first, &kept));
    // The parent already holds "first", which holds "late", so this would close a circle.
    EXPECT_THROW(late.InsertFront(parent), EComponentError);

    TInternalChildrenControls parked;
    // Between Begin and End, controls can move to another list and back without losing their GL
    // resources, though they have no container meanwhile. The two calls must be paired.
    container.Controls().BeginDisableContextOpenClose();
    parked.Assign(container.Controls());
    EXPECT_EQ(late.Container(), nullptr);
    EXPECT_TRUE(late.GLInitialized());
    container.Controls().Assign(parked);
    container.Controls().EndDisableContextOpenClose();
    parent.ClearControls();
    EXPECT_FALSE(late.GLInitialized());
}

TEST(UserInterfaceTest, DesignsKeepChildrenAndOldTranslations)
{
    TInputContainer container;
    auto& root = dynamic_cast<TTarnUserInterface&>(StringToComponent(
        R"({"$$ClassName": "TTarnUserInterface", "HorizontalAnchorDelta": 7, "$Children": [
            {"$$ClassName": "TTarnUserInterface", "Width": 30, "Border": {"$$ClassName": "TBorder", "AllSides": 2}}]})",
        container));

    TTarnUserInterface copy;
    InternalAssignUsingSerialization(copy, root);
    // The old property name HorizontalAnchorDelta ends up in the translation, and survives the
    // copy.
    EXPECT_EQ(copy.Translation().X, 7);
    EXPECT_EQ(copy.Controls(0).EffectiveWidthForChildren(), 26);
}

class UserInterfaceDrawing : public testing::TestWithParam<TGLRequestCapabilities> {
protected:
    TTestContainer Container{200, 100, GetParam()};
};
TEST_ON_ALL_PIPELINES(UserInterfaceDrawing);

TEST_P(UserInterfaceDrawing, ClipsAndCullsAllButTheBorder)
{
    auto& parent = Container.Add();
    parent.SetWidth(50);
    parent.SetHeight(40);
    parent.Border().SetAllSides(5);
    parent.SetBorderColor({0, 0, 1, 1});
    parent.SetClipChildren(true);
    auto& child = AddChild(parent);
    child.SetCulling(true);
    child.SetTranslation({-20, -20});
    child.OnRender = [](TTarnUserInterface& sender) { DrawRectangle(sender.RenderRect(), {1, 0, 0, 1}); };

    Container.DrawFrame();
    // The child covers the whole inside of the parent, but is clipped to what the border of 5
    // leaves: 40 by 30. The rest of the 50 by 40 is border.
    EXPECT_EQ(CountPixels(Container.PixelsRect(), {255, 0, 0, 255}), 40u * 30);
    EXPECT_EQ(CountPixels(Container.PixelsRect(), {0, 0, 255, 255}), 50u * 40 - 40 * 30);

    // The child now starts at 5 + 60 = 65, still within the container but past the parent's clip,
    // which ends at 45.
    child.SetTranslation({60, 0});
    Container.DrawFrame();
    EXPECT_FALSE(child.Visible());

    child.SetTranslation({});
    // Frees the parent, and the child with it, while the parent's clipping is in force; the
    // scissor must still be gone after the frame.
    child.OnRender = [&](TTarnUserInterface&) { parent.Free(); };
    Container.DrawFrame();
    EXPECT_FALSE(RenderContext->FinalScissor());
}

TEST_P(UserInterfaceDrawing, ThemeKeepsItsEdgesSharp)
{
    Container.UserInterfaceBatching = true;
    Container.Add().OnRender = [](TTarnUserInterface&) {
        Theme().Draw(TRectangle(0, 0, 100, 30), TThemeImage::tiButtonNormal);
        Theme().Draw(TRectangle(0, 40, 100, 50), TThemeImage::tiEdit);
    };
    Container.DrawFrame();

    // The light strips, top and left, are 2 pixels thick with the corners left out: 96 * 2 + 2 *
    // 26 = 244. The dark ones lie at the bottom and right.
    EXPECT_EQ(CountPixels({2, 28, 96, 2}, {221, 221, 221, 255}) + CountPixels({0, 2, 2, 26}, {221, 221, 221, 255}),
              244u);
    EXPECT_EQ(CountPixels({2, 0, 96, 2}, {99, 99, 99, 255}) + CountPixels({98, 2, 2, 26}, {99, 99, 99, 255}), 244u);
    EXPECT_EQ(CountPixels({1, 42, 1, 46}, {0, 0, 0, 255}), 46u);
    EXPECT_EQ(CountPixels({2, 42, 96, 46}, {255, 255, 255, 255}), 96u * 46);
}

TEST(UserInterfaceTest, LooseControlIsDrawnAndScreenIsSaved)
{
    TTestContainer container(20, 10);
    TTarnUserInterface loose;
    loose.SetFullSize(true);
    loose.OnRender = [](TTarnUserInterface& sender) { DrawRectangle(sender.RenderRect(), {0, 1, 0, 1}); };
    container.RenderControl(loose, container.PixelsRect());
    EXPECT_EQ(CountPixels(container.PixelsRect(), {0, 255, 0, 255}), 200u);
    // The control was lent the container for this one drawing, and must keep neither it nor GL
    // resources.
    EXPECT_FALSE(loose.Container() || loose.GLInitialized());

    const TTemporaryFolder folder;
    container.BackgroundColor = {1, 0, 0, 1};
    container.SaveScreen(folder.Path("screen.png"));
    // No green is left: saving draws a new frame, in which the loose control has no part.
    EXPECT_TRUE(LoadImage(folder.Path("screen.png"))->IsClear({255, 0, 0, 255}));
}

TEST(ThemeTest, EveryImageCanBeDrawn)
{
    for (size_t name = 0; name < EnumCount<TControlsImage>; ++name)
        EXPECT_GT(ControlsImage(static_cast<TControlsImage>(name)).PixelsCount(), 0u);
    EXPECT_EQ(ControlsImage(TControlsImage::ButtonNormal).Url(), "embedded-image:/ButtonNormal");
}

} // namespace
} // namespace tarn
