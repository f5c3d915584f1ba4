/*
 * Works the inspector as a user would, by keys, clicks and mouse moves, and reads the outcome from
 * its controls, found by their names in its design. The fixture opens it over a container that
 * shows a viewport with one box. Changes to the world or the window reach the panels in
 * Container.Tick, so a tick comes between a change and its check. Opened is good from Open to
 * Close and has to be fetched anew after each opening.
 */
#include "viewport/inspector/Inspector.h"

#include "ViewportFixture.h"
#include "base/Log.h"
#include "renderer/components/Primitives.h"
#include "ui/container/InputInspector.h"
#include "ui/controls/Button.h"
#include "ui/controls/Checkbox.h"
#include "ui/controls/Edit.h"
#include "ui/controls/Label.h"
#include "viewport/inspector/ComponentProperties.h"
#include "viewport/inspector/ComponentsHierarchy.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::Contains;
using testing::Not;

/// A viewport with a box in its world, and the inspector opened over it by F8.
class Inspector : public testing::Test {
protected:
    Inspector()
    {
        ShowScene(Container, Viewport, Scene);
        // The names become the captions that the tests look for in the hierarchy.
        Viewport.SetName("MainViewport");
        Box.SetName("Crate");
        Viewport.Items().Add(Box);
        // The key is a static setting shared by all containers, so the destructor puts it back to
        // none.
        TTarnContainer::SetInspectorKey(TKey::keyF8);
        Open();
    }

    ~Inspector() override
    {
        // A test may have closed the inspector already, and another press of the key would then
        // open it again.
        if (Container.Inspector())
            Container.TypeKey(TKey::keyF8);
        // The box and the viewport are destroyed before the container, so both are taken out of
        // their parents first.
        Viewport.Items().Remove(Box);
        Container.Controls().Remove(Viewport);
        TTarnContainer::SetInspectorKey(TKey::keyNone);
    }

    // The key toggles, so this is to be called while the inspector is closed. The constructor uses
    // it too: an ASSERT needs a function that returns nothing, which a constructor is not. The
    // closing tick lets the panels fill before a test reads them.
    void Open()
    {
        EXPECT_TRUE(Container.TypeKey(TKey::keyF8));
        Opened = dynamic_cast<TTarnInspector*>(Container.Inspector());
        ASSERT_TRUE(Opened);
        Container.Tick();
    }

    void Close()
    {
        Container.TypeKey(TKey::keyF8);
        ASSERT_FALSE(Container.Inspector());
        // The container has let go of the inspector, so the pointer must not be used after this.
        Opened = nullptr;
    }

    /// The rows of the hierarchy, as their captions.
    std::vector<std::string> Rows() const
    {
        // Captions carry their depth as four spaces a level, so a test compares the place in the
        // tree along with the name.
        std::vector<std::string> rows;
        for (size_t i = 0; i < Opened->Hierarchy().RowsCount(); ++i)
            rows.push_back(Opened->Hierarchy().RowCaption(i));
        return rows;
    }

    template <class T>
    T& Find(std::string_view name) const
    {
        return Opened->Design().FindRequiredComponent<T>(name);
    }

    // The window's size gives the mouse positions used below: (400, 300) is its middle.
    TTestContainer Container{800, 600};
    TTarnViewport Viewport{TTarnViewport::TDesignUse::Never};
    TTarnScene Scene;
    TTarnBox Box;
    TTarnInspector* Opened = nullptr;
};

TEST_F(Inspector, ListsTheWorldUnderItsViewportAndNeverItself)
{
    const std::vector<std::string> rows = Rows();
    const auto row = std::ranges::find(rows, "MainViewport");
    ASSERT_NE(row, rows.end());
    // The world root and its transforms, one level deeper each.
    ASSERT_LT(row + 2, rows.end());
    // The world root has no name, so its caption is nothing but the indent of one level; the next
    // line tells the row by its component instead.
    EXPECT_EQ(*(row + 1), "    ");
    EXPECT_EQ(Opened->Hierarchy().RowComponent(row + 1 - rows.begin()), &Viewport.Items());
    EXPECT_THAT(rows, Contains("        Crate"));
    for (size_t i = 0; i < Opened->Hierarchy().RowsCount(); ++i) {
        TTarnComponent* listed = Opened->Hierarchy().RowComponent(i);
        EXPECT_NE(listed, Opened);
        // Transient components are left out of the list, which keeps helpers out of the tree a
        // user sees.
        EXPECT_FALSE(listed->IsTransient()) << Opened->Hierarchy().RowCaption(i);
    }

    // Clicking a row selects it for both panels.
    const size_t crate = std::ranges::find(rows, "        Crate") - rows.begin();
    Opened->Hierarchy().RowButton(crate).DoClick();
    EXPECT_EQ(Opened->SelectedComponent(), &Box);
    EXPECT_EQ(Opened->Properties().SelectedComponent(), &Box);
    EXPECT_TRUE(Opened->Hierarchy().RowButton(crate).Pressed());
    // Just the start is compared, since the number that follows depends on what has been logged so
    // far.
    EXPECT_EQ(Find<TTarnLabel>("LabelLogHeader").Caption().substr(0, 5), "Log (");

    Close();
    EXPECT_FALSE(Container.Inspector());
}

TEST_F(Inspector, KeepsTheRowsOfAnUnchangedTreeAndFollowsAChange)
{
    const std::vector<std::string> before = Rows();
    // The addresses of the buttons are kept: finding the same ones after a tick shows that the
    // rows were reused and not built again.
    std::vector<TTarnButton*> buttons;
    for (size_t i = 0; i < Opened->Hierarchy().RowsCount(); ++i)
        buttons.push_back(&Opened->Hierarchy().RowButton(i));

    // Once the rows are laid out, a frame touches only the rows whose entries changed.
    Container.Tick();
    std::vector<std::string> touched;
    // The handler notes the caption a row has at the moment of its change, so a renamed row is
    // recorded under its new name.
    for (TTarnButton* button : buttons)
        button->OnVisibleChange = [&touched](TTarnUserInterface& row, TTarnUserInterfaceChanges, bool) {
            touched.push_back(dynamic_cast<TTarnButton&>(row).Caption());
        };
    // Nothing has changed since the last tick, so this one must leave each row alone.
    Container.Tick();
    ASSERT_EQ(Rows(), before);
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(&Opened->Hierarchy().RowButton(i), buttons[i]);
    EXPECT_THAT(touched, testing::IsEmpty());

    Box.SetName("Barrel");
    Container.Tick();
    EXPECT_THAT(Rows(), Contains("        Barrel"));
    EXPECT_THAT(Rows(), Not(Contains("        Crate")));
    EXPECT_THAT(touched, testing::Each(testing::StrEq("        Barrel")));
    // The check before it also holds for an empty list, so this one makes sure that the renaming
    // touched a row at all.
    EXPECT_THAT(touched, Not(testing::IsEmpty()));
    // The handlers refer to the local list, while the buttons live on until the inspector closes
    // in the destructor; they have to be cleared before the test returns.
    for (TTarnButton* button : buttons)
        button->OnVisibleChange = {};

    // What the box keeps beside it comes in a section of its own, under the box.
    TTarnComponent extra;
    extra.SetName("Extra");
    Box.AddNonVisualComponent(extra);
    Container.Tick();
    const std::vector<std::string> rows = Rows();
    const auto barrel = std::ranges::find(rows, "        Barrel");
    ASSERT_LT(barrel + 2, rows.end());
    // The section stands one level under the box and its entries one level further: 8, 12 and 16
    // spaces.
    EXPECT_EQ(*(barrel + 1), "            Non-Visual Components");
    EXPECT_EQ(*(barrel + 2), "                Extra");
    // The box outlives this local component, so it is taken out before it goes.
    Box.RemoveNonVisualComponent(extra);
}

TEST_F(Inspector, SwitchesABooleanAndShowsOtherValuesOnly)
{
    Opened->SetSelectedComponent(&Box);
    // The properties panel has a design of its own, so Find, which searches the inspector's
    // design, is not used for its header.
    const TTarnLabel& header = Opened->Properties().Design().FindRequiredComponent<TTarnLabel>("LabelPropertiesHeader");
    EXPECT_EQ(header.Caption(), "Properties - Crate (TTarnBox)");

    TPropertyDisplay* exists = nullptr;
    for (TPropertyDisplay* row : Opened->Properties().Rows())
        if (row->LabelName->Caption() == "Exists")
            exists = row;
    // A boolean row has a checkbox and no edit field; the handler below would otherwise be called
    // through a null pointer.
    ASSERT_TRUE(exists && exists->CheckboxValue && !exists->EditValue);
    exists->CheckboxValue->SetChecked(false);
    // The handler is called by hand after the new state is set, which carries the state over to
    // the box.
    exists->CheckboxValue->OnChange(*exists->CheckboxValue);
    EXPECT_FALSE(Box.Exists());
    EXPECT_EQ(exists->CheckboxValue->CheckboxColor(), (TTarnColor{0, 0, 1, 1}));
    Box.SetExists(true);

    TPropertyDisplay* size = nullptr;
    for (TPropertyDisplay* row : Opened->Properties().Rows())
        if (row->LabelName->Caption() == "Size")
            size = row;
    ASSERT_TRUE(size && size->EditValue);
    // Text put into the field does not reach the box. After the tick the row shows the box's real
    // size again in place of what was typed.
    size->EditValue->SetText("7 7 7");
    Container.Tick(0.6);
    EXPECT_EQ(Box.Size(), (TVector3{2, 2, 2}));
    EXPECT_EQ(size->EditValue->Text(), "2 2 2");
}

TEST_F(Inspector, HidesEarlierMessagesOnlyWhileTheyAreDropped)
{
    // Keeps the many test messages off the standard output.
    LogEnableStandardOutput = false;
    InitializeLog();
    const TTarnLabel& notice = Find<TTarnLabel>("LabelEarlierLogsRemoved");
    const TTarnUserInterface& group = Find<TTarnUserInterface>("LogsVerticalGroup");
    for (int i = 0; i < 120; ++i)
        WritelnLog("Test", "Message " + std::to_string(i));
    EXPECT_TRUE(notice.Exists());
    // The notice counts as one of the group's controls, so one message fewer than the limit is
    // kept beside it.
    EXPECT_EQ(group.ControlsCount(), TTarnInspector::MaxLogMessages);
    // The notice stays first, above the oldest message kept, and the newest message is last.
    EXPECT_EQ(&group.Controls(0), &notice);
    EXPECT_EQ(dynamic_cast<TTarnLabel&>(group.Controls(group.ControlsCount() - 1)).Caption(), "Test: Message 119");

    Find<TTarnButton>("ButtonLogClear").DoClick();
    EXPECT_FALSE(notice.Exists());
    EXPECT_EQ(Find<TTarnLabel>("LabelLogHeader").Caption(), "Log (0)");
    // Clearing hides the notice but leaves it in the group, which is why one control remains.
    EXPECT_EQ(group.ControlsCount(), 1u);

    // The notice is still there to show when messages are dropped again.
    for (int i = 0; i < 100; ++i)
        WritelnLog("Test", "Again " + std::to_string(i));
    EXPECT_TRUE(notice.Exists());
    // The header counts the messages written since the clearing, not the labels kept: of the 100,
    // number 0 has been dropped and 1 to 99 remain under the notice.
    EXPECT_EQ(Find<TTarnLabel>("LabelLogHeader").Caption(), "Log (100)");
    EXPECT_EQ(dynamic_cast<TTarnLabel&>(group.Controls(1)).Caption(), "Test: Again 1");
}

TEST_F(Inspector, RemembersHiddenPanelsUntilOpenedAgain)
{
    EXPECT_FALSE(Find<TTarnButton>("ButtonLogShow").Exists());
    EXPECT_FALSE(Find<TTarnUserInterface>("HorizontalGroupShow").Exists());
    Find<TTarnButton>("ButtonLogHide").DoClick();
    EXPECT_TRUE(Find<TTarnButton>("ButtonLogShow").Exists());
    Close();

    // The hidden state has to survive the closing. Controls are looked up again, since those found
    // before belonged to the inspector that was closed.
    Open();
    EXPECT_FALSE(Find<TTarnUserInterface>("RectLog").Exists());
    EXPECT_TRUE(Find<TTarnButton>("ButtonLogShow").Exists());
    EXPECT_TRUE(Find<TTarnUserInterface>("HorizontalGroupShow").Exists());
    Find<TTarnButton>("ButtonLogShow").DoClick();
    EXPECT_TRUE(Find<TTarnUserInterface>("RectLog").Exists());
    EXPECT_FALSE(Find<TTarnUserInterface>("HorizontalGroupShow").Exists());
}

TEST_F(Inspector, CyclesAutoSelectionAndKeepsTheSelectionOverNothing)
{
    // Three presses go once round and end at the state they started from.
    const std::array expected = {TAutoSelect::asUi, TAutoSelect::asTransform, TAutoSelect::asNothing};
    for (const TAutoSelect select : expected) {
        EXPECT_TRUE(Container.TypeKey(TKey::keyF9));
        EXPECT_EQ(Opened->AutoSelect(), select);
        // Compares two truths, so the button must be pressed for nothing and released for the
        // other two.
        EXPECT_TRUE(Find<TTarnButton>("ButtonAutoSelectNothing").Pressed() == (select == TAutoSelect::asNothing));
    }

    // The box fills the middle of the viewport, as the default camera sees the world.
    Viewport.Camera()->SetWorldView({{0, 0, 4}, {0, 0, -1}, {0, 1, 0}});
    Container.DrawFrame();
    EXPECT_EQ(Opened->TransformUnder({400, 300}), &Box);
    // The front of the box is 3 units away, where the view reaches about 1.24 units up from the
    // middle; the box ends at 1, so the corner shows no transform.
    EXPECT_EQ(Opened->TransformUnder({2, 2}), nullptr);
    Opened->SetAutoSelect(TAutoSelect::asTransform);
    Container.MoveMouse({400, 300});
    Container.Tick();
    EXPECT_EQ(Opened->SelectedComponent(), &Box);
    Container.MoveMouse({2, 2});
    Container.Tick();
    // An empty place under the mouse does not clear the selection, so the box stays chosen when
    // the mouse leaves it.
    EXPECT_EQ(Opened->SelectedComponent(), &Box);
}

TEST_F(Inspector, MovesTheProfilerCheckboxesBelowInANarrowWindow)
{
    const TTarnCheckbox& more = Find<TTarnCheckbox>("CheckboxProfilerMore");
    const TTarnUserInterface& secondRow = Find<TTarnUserInterface>("HeaderProfiler2ndRow");
    const TTarnUserInterface& profiler = Find<TTarnUserInterface>("RectProfiler");
    Container.Resize(3000, 600);
    // Two ticks follow each change of size, so that controls moved in the first are laid out
    // before anything is read.
    Container.Tick();
    Container.Tick();
    EXPECT_FALSE(secondRow.Exists());
    // The height with a single header row is the measure for the narrow window, where the second
    // row adds 30.
    const float oneRowHeight = profiler.EffectiveHeight();
    Container.Resize(500, 600);
    Container.Tick();
    Container.Tick();
    EXPECT_TRUE(secondRow.Exists());
    // The checkbox itself moves from one row to the other; the same object is checked for its
    // parent each time.
    EXPECT_EQ(more.Parent(), &secondRow);
    EXPECT_FLOAT_EQ(profiler.EffectiveHeight(), oneRowHeight + 30);
    Container.Resize(3000, 600);
    Container.Tick();
    Container.Tick();
    EXPECT_FALSE(secondRow.Exists());
    EXPECT_NE(more.Parent(), &secondRow);
    // The header tells the rate; in the graph, the label names the line of 60 frames per second.
    EXPECT_EQ(Find<TTarnLabel>("LabelFps").Caption(), "FPS = 60.0");
}

TEST_F(Inspector, LaysOutItsPanelsWithoutOverlap)
{
    for (const auto& [width, height] : {std::pair(1024, 768), {1024, 655}, {800, 600}, {640, 480}}) {
        Container.Resize(width, height);
        Container.Tick();
        Container.Tick();
        // The order counts: the options are read as entry 0 and the log as entry 1 further down.
        const std::vector<std::pair<const char*, const TTarnUserInterface*>> panels = {
            {"options", &Find<TTarnUserInterface>("RectOptions")},
            {"log", &Find<TTarnUserInterface>("RectLog")},
            {"profiler", &Find<TTarnUserInterface>("RectProfiler")},
            {"hierarchy", &Opened->Hierarchy()},
            {"properties", &Opened->Properties()},
        };
        // Strict comparisons let panels share an edge: one ending at 100 and another starting at
        // 100 do not overlap.
        const auto overlap = [](const TFloatRectangle& a, const TFloatRectangle& b) {
            return std::min(a.Right(), b.Right()) > std::max(a.Left, b.Left) &&
                   std::min(a.Top(), b.Top()) > std::max(a.Bottom, b.Bottom);
        };
        // Starting from i + 1 takes each pair once and no panel with itself, ten pairs for five
        // panels.
        for (size_t i = 0; i < panels.size(); ++i)
            for (size_t j = i + 1; j < panels.size(); ++j)
                EXPECT_FALSE(overlap(panels[i].second->RenderRect(), panels[j].second->RenderRect()))
                    << panels[i].first << " and " << panels[j].first << " at " << width << 'x' << height;

        // What the options hold fits in them, and the profiler's title stops before its close button.
        const TFloatRectangle options = panels[0].second->RenderRect();
        EXPECT_TRUE(options.Contains(Find<TTarnUserInterface>("GroupOptions").RenderRect())) << width;
        const TFloatRectangle title = Find<TTarnUserInterface>("LabelProfilerHeader").RenderRect();
        EXPECT_LE(title.Right(), Find<TTarnUserInterface>("ButtonProfilerHide").RenderRect().Left) << width;
        // The log's title, "Clear" and the checkbox cover neither each other nor the close button; what goes to the
        // second row in a narrow log starts there at the left, in the panel.
        const std::vector<const char*> logHeader = {"LabelLogHeader", "ButtonLogClear", "CheckboxLogAutoScroll",
                                                    "ButtonLogHide"};
        for (size_t i = 0; i < logHeader.size(); ++i)
            for (size_t j = i + 1; j < logHeader.size(); ++j)
                EXPECT_FALSE(overlap(Find<TTarnUserInterface>(logHeader[i]).RenderRect(),
                                     Find<TTarnUserInterface>(logHeader[j]).RenderRect()))
                    << logHeader[i] << " and " << logHeader[j] << " at " << width;
        EXPECT_TRUE(panels[1].second->RenderRect().Contains(Find<TTarnUserInterface>("ButtonLogClear").RenderRect()))
            << width;
        // The profiler's legend, down to its last entry, stands in the graph below the header.
        EXPECT_TRUE(Find<TTarnUserInterface>("ProfilerGraph")
                        .RenderRect()
                        .Contains(Find<TTarnUserInterface>("GroupProfilerLegend").RenderRectWithBorder()))
            << width;
    }
}

} // namespace
} // namespace tarn
