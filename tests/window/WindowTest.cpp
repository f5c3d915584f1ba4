/*
 * A window on the headless backend is taken through its life: command line, opening, full screen,
 * closing, menus and modal prompts. Input is posted to the queue before the call that consumes it,
 * since a prompt or the application's loop returns only when it has been answered or ended. The
 * fixture's vectors then show what reached the control and the menu handler.
 */
#include "TestWindow.h"
#include "base/Parameters.h"
#include "images/Image.h"
#include "support/Errors.h"
#include "window/Messages.h"
#include "window/headless/HeadlessBackend.h"
#include "window/menu/NativeMenu.h"
#include "window/menu/WindowRecentFiles.h"

namespace tarn {
namespace {

using enum TKey;
using testing::ElementsAre;

class HiddenWindow : public TWindowTest {
protected:
    /// Queues the keys, for a dialog to find.
    void Type(std::string_view text)
    {
        // Enter is recognised by its key, while other characters, backspace included, travel as
        // text with keyNone.
        for (const char c : text)
            Window.Post(TKeyDownEvent{c == '\r' ? keyEnter : keyNone, {c}});
    }
};

TEST_F(HiddenWindow, OpensWithTheGeometryOfTheCommandLine)
{
    // The two options and the geometry's value are taken out, which leaves the program's name and
    // "--other". The height of 50 comes out as 100. The offsets -0-0 count from the right and
    // bottom edges, so a screen of 1920 by 1080 gives 1920 - 640 = 1280 and 1080 - 100 = 980.
    Parameters = {"program", "--fullscreen", "--geometry", "640x50-0-0", "--other"};
    Window.ParseParameters();
    Window.Open();

    EXPECT_EQ(Parameters.size(), 2u);
    EXPECT_EQ(Window.SaveScreen()->Height(), 100u);
    EXPECT_EQ(std::tuple(Window.Left(), Window.Top(), Window.Width()), std::tuple(1280, 980, 640));

    EXPECT_ERROR(ParseWindowGeometry("640*480"), EInvalidParams, "expected \"x\" between WIDTH and HEIGHT");
    EXPECT_ERROR(ParseWindowGeometry("640x480+10"), EInvalidParams, "before YOFF");
    // The offset "+-2" is accepted as a number, so the complaint is about the "x" left over after
    // it.
    EXPECT_ERROR(ParseWindowGeometry("1x1+1+-2x"), EInvalidParams, "expected end of parameter");
    // What stands where a number should, and not the nothing before its first letter.
    EXPECT_ERROR(ParseWindowGeometry("abc"), EInvalidParams, "\"abc\" is an invalid integer");
    EXPECT_ERROR(ParseWindowGeometry("640xo0"), EInvalidParams, "\"o0\" is an invalid integer");
    EXPECT_ERROR(ParseWindowGeometry("x480"), EInvalidParams, "\"\" is an invalid integer");
}

TEST_F(HiddenWindow, GivesUpAfterFourAttempts)
{
    // Refuses every window and counts how often it was asked, so the test sees the retries behind
    // the one exception that Open lets through.
    struct : THeadlessBackend {
        std::unique_ptr<TNativeWindow> CreateWindow(const TNativeWindowSettings&, TNativeWindowHost&) override
        {
            ++Attempts;
            throw EGLContextNotPossible("refused");
        }
        int Attempts = 0;
    } static refusing;

    Application().CustomBackend = &refusing;
    Window.SetAntiAliasing(TAntiAliasing::aa4SamplesFaster);
    EXPECT_THROW(Window.Open(), EGLContextNotPossible);
    // The application outlives this test, so the backend is reset before other tests open windows.
    Application().CustomBackend = nullptr;

    EXPECT_EQ(refusing.Attempts, 4);
    EXPECT_TRUE(Window.Closed());
}

TEST_F(HiddenWindow, LeavesFullScreenForItsOldSizeAndEndsTheLoopByClosing)
{
    Window.Open();
    // The first swap fills the screen's width of 1920, the second returns to the 320 set by the
    // fixture.
    for (const int width : {1920, 320}) {
        Window.SwapFullScreen();
        Application().ProcessAllMessages();
        Application().ProcessAllMessages();
        EXPECT_EQ(Window.Width(), width);
    }

    // The request is queued before the loop starts, so Run finds it, closes the window and
    // returns.
    Window.Post(TCloseRequestEvent{});
    Application().Run();
    EXPECT_ERROR(Window.SaveScreen(), EError, "is closed");
}

TEST_F(HiddenWindow, ReportsAnErrorInsteadOfAsking)
{
    // In this style the child process starts the test program afresh and runs just this test,
    // instead of going on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Control.OnUpdate = [](auto&, float, bool&) { throw EError("broken model"); };
    EXPECT_EXIT(Window.OpenAndRun(), testing::ExitedWithCode(1), "broken model");
}

TEST_F(HiddenWindow, RecentItemSurvivesItsOwnClick)
{
    TWindowRecentFiles recent;
    // The click adds its own URL again, which rebuilds the recent items while one of them is still
    // handling the click.
    recent.OnOpenRecent = [&](const std::string& url) { recent.Add(url); };
    recent.SetNextMenuItem(&Menu.Append<TMenuItem>("E_xit", 1));
    for (const std::string name : {"0", "1", "2", "a_b&c", "4", "5"})
        recent.Add("/models/" + name + ".obj");

    // The newest comes first after one leading entry, so entry 3 is the third newest: 5, 4, then
    // "a_b&c". Its click moves it up to entry 1.
    Window.DoMenuClick(dynamic_cast<TMenuItem&>(Menu.Entries(3)));

    const auto entries = NativeMenuBar(*Window.MainMenu())[0].Entries;
    ASSERT_EQ(entries.size(), 7u);
    // In native text "&" marks the shortcut letter, so the one in the file name is doubled, while
    // its underscore stays as it is.
    EXPECT_THAT(entries[1].Text, testing::MatchesRegex("&1\\. .*a_b&&c.obj"));
    EXPECT_TRUE(Commands.empty());
}

TEST_F(HiddenWindow, RadioItemsKeepOneSelected)
{
    TMenuItemRadioGroup& group = *Menu.AppendRadioGroup({"a", "b", "c"}, 10, 1, true);
    // Item 1 starts selected and commands count from 10, so the next item, 2, sends 12. From there
    // Next(true) goes round to item 0.
    Window.DoMenuClick(*group.Next(false));

    EXPECT_THAT(Commands, ElementsAre(12));
    EXPECT_FALSE(group.Items()[1]->Checked());
    EXPECT_EQ(group.Next(true), group.Items()[0]);
    // This removes the selected item, and the selection becomes -1 rather than passing to a
    // neighbour.
    Menu.Delete(2);
    EXPECT_EQ(group.SelectedIndex(), -1);
}

TEST_F(HiddenWindow, AsksForNumbersAndGivesTheWindowBack)
{
    Window.Open();
    // The prompt opens with the default 4 and typing appends to it, giving 4294967295, the largest
    // 32-bit value. One more is refused below, until backspace and "5" replace the last digit.
    Type("294967295\r");
    EXPECT_EQ(MessageInputQueryCardinal(Window, "Count", 4), 4294967295u);
    // Too large a number, no number or an unreadable one is refused in the prompt, which keeps it to be mended.
    Type("294967296\r\b5\r");
    EXPECT_EQ(MessageInputQueryCardinal(Window, "Count", 4), 4294967295u);
    // Enter is refused on the emptied text and again on "/". After that "2*3" is worked out to 6.
    Type("\b\r/\r\b2*3\r");
    EXPECT_EQ(MessageInputQuery(Window, "Speed", 1.0), 6);
    // A number may have an exponent; one beyond any double is refused as too large.
    Type("e400\r\b\b\b\be-3\r");
    EXPECT_EQ(MessageInputQuery(Window, "Speed", 1.0), 0.001);
    // Closing the window closes a prompt as Escape does, and one that has to be answered stays; the window stays.
    Window.Post(TCloseRequestEvent{});
    EXPECT_EQ(MessageInputQuery(Window, "Speed", 1.0), std::nullopt);
    Window.Post(TCloseRequestEvent{});
    // The default "1" becomes "1/4" and is returned as typed, since this prompt asks for text and
    // not for a number.
    Type("/4\r");
    EXPECT_EQ(MessageInput(Window, "Speed", "1"), "1/4");
    EXPECT_FALSE(Window.Closed());

    // The typed keys went to the prompts alone, and afterwards the control and the menu are back
    // in place.
    EXPECT_TRUE(Presses.empty());
    EXPECT_THAT(Window.Controls().Items(), ElementsAre(&Control));
    EXPECT_TRUE(Window.MainMenu()->Enabled());

    // Once the application is terminating, a question returns false without waiting for an answer.
    Application().Terminate();
    EXPECT_FALSE(Window.MessageYesNo("Anybody there?"));
}

} // namespace
} // namespace tarn
