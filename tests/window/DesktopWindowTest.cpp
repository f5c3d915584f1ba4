#include "TestWindow.h"
#include "base/os/Process.h"
#include "base/text/Strings.h"
#include "images/Image.h"
#include "ui/text/Clipboard.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <thread>

/// Fontconfig links its objects by offsets, which the leak checker cannot follow, and D-Bus loses a buffer when
/// there is no session bus, as libspnav does when there is no service.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus-1\nleak:libspnav\n";
}

namespace tarn {
namespace {

using enum TKey;
using testing::ElementsAre;

/// Starts a server that ends with this process, and gives its display once it is ready.
std::string StartXServer()
{
    int ready[2];
    OSCheck(pipe(ready) == 0);
    const std::string descriptor = std::to_string(ready[1]);
    if (fork() == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        for (const int output : {STDOUT_FILENO, STDERR_FILENO})
            dup2(open("/dev/null", O_WRONLY), output);
        execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "800x600x24", "-noreset", nullptr);
        _exit(1);
    }

    close(ready[1]);
    std::string display = ":";
    for (char c; read(ready[0], &c, 1) == 1 && c != '\n';)
        display += c;
    close(ready[0]);
    return display;
}

class DesktopWindow : public TWindowTest {
protected:
    /// Qt takes its language from the first window of the process: by default English, whatever the desktop of the
    /// one who runs the tests.
    void Open(const char* locale = "C.UTF-8")
    {
        static const std::string display = StartXServer();
        setenv("DISPLAY", display.c_str(), true);
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", true);
        setenv("LC_ALL", locale, true);
        unsetenv("LANGUAGE");
        Window.Visible = true;
        Window.Open();
        ASSERT_TRUE(Await([&] { return Window.Focused(); }));
    }

    static void XDo(std::string_view command)
    {
        const auto words = SplitString(command, ' ');
        ASSERT_EQ(RunProcess("xdotool", {words.begin(), words.end()}).ExitCode, 0);
    }

    /// A dialog blocks this thread and takes keys only some time after it shows, so another thread keeps trying.
    static std::jthread AnswerDialog(const std::string& title, std::string_view keys)
    {
        std::vector<std::string> command{"search", "--onlyvisible", "--name", title,      "windowfocus",
                                         "sleep",  "0.1",           "key",    "--window", "0"};
        for (const auto& key : SplitString(keys, ' '))
            command.emplace_back(key);

        return std::jthread([command](std::stop_token stop) {
            while (!stop.stop_requested())
                RunProcess("xdotool", command);
        });
    }

    static bool Await(const std::function<bool()>& done)
    {
        for (const TTimerResult start = Timer(); !done() && start.ElapsedTime() < 20;)
            Application().ProcessMessage(false, true);
        return done();
    }
};

TEST_F(DesktopWindow, DrawsBelowItsMenuBarAndTakesTheMouse)
{
    Window.SetLeft(100);
    Window.SetTop(100);
    Window.Container().BackgroundColor = {1, 0, 0, 1};
    Open();
    XDo("mousemove 110 120 click --repeat 2 --delay 10 1 click 4");
    ASSERT_TRUE(Await([&] { return !Presses.empty() && Presses.back().IsMouseWheel(TMouseWheelDirection::mwUp); }));

    EXPECT_EQ(Presses.size(), 3u);
    EXPECT_EQ(Presses[0].Position, TVector2(10, 179));
    EXPECT_EQ(Window.Rect(), TRectangle(0, 0, 320, 200));
    EXPECT_EQ(Window.SaveScreen()->GetColors(5, 5), TVector4(1, 0, 0, 1));

    Clipboard().SetAsText("ığüş");
    EXPECT_EQ(Clipboard().GetAsText(), "ığüş");
}

TEST_F(DesktopWindow, TellsShortcutsFromKeysWithoutAMenuBar)
{
    Window.MainMenuVisible = false;
    Menu.Append<TMenuItem>("Headlight", 92, CtrlChar('H'));
    Open();
    XDo("key ctrl+h BackSpace");
    ASSERT_TRUE(Await([&] { return !Presses.empty() && Presses.back().IsKey(keyBackSpace); }));

    EXPECT_THAT(Commands, ElementsAre(92));
    EXPECT_TRUE(std::ranges::none_of(Presses, [](const auto& press) { return press.IsKey(keyH); }));
}

TEST_F(DesktopWindow, RepeatsAHeldKeyWithoutReleasingIt)
{
    // The server repeats a held key as a release and a press, which the window tells from a real release only when
    // both have come in; on a busy machine the press of one may come late, and the window sees a release and a new
    // press. So the test waits for a press that the window takes for a repeat, not for the first ones to be.
    Open();
    XDo("keydown w");
    const bool repeated = Await([&] { return std::ranges::any_of(Presses, &TInputPressRelease::KeyRepeated); });
    XDo("keyup w");
    ASSERT_TRUE(repeated && Await([&] { return !Window.Pressed()[keyW]; }));

    EXPECT_FALSE(Presses[0].KeyRepeated);
    EXPECT_EQ(Releases.back().KeyString, "w");
}

TEST_F(DesktopWindow, MnemonicsReachAnItemAddedLater)
{
    Open();
    const auto& item = Menu.Append<TMenuItemChecked>("_Grid", 7, false, true);
    Application().ProcessAllMessages();
    XDo("key alt+f g");
    ASSERT_TRUE(Await([&] { return !Commands.empty(); }));

    EXPECT_THAT(Commands, ElementsAre(7));
    EXPECT_TRUE(item.Checked());
}

TEST_F(DesktopWindow, SaveDialogGivesTheProposedNameAsAUrl)
{
    Open();
    const auto user = AnswerDialog("Save it", "Return");
    EXPECT_EQ(Window.FileDialog("Save it", "file:///tmp/no%20such.png", false, "Images (*.png)|*.png"),
              "file:///tmp/no%20such.png");
    EXPECT_THAT(Window.Controls().Items(), ElementsAre(&Control));
}

TEST_F(DesktopWindow, OpenDialogStartsInTheFolderOfTheUrl)
{
    Open();
    {
        const auto user = AnswerDialog("Open it", "ctrl+a p a s s w d Return");
        EXPECT_EQ(Window.FileDialog("Open it", "file:///etc/group", true, "All files|*"), "file:///etc/passwd");
    }
    const auto user = AnswerDialog("Leave it", "Escape");
    EXPECT_EQ(Window.FileDialog("Leave it", "", true), std::nullopt);
}

TEST_F(DesktopWindow, ColorDialogChangesOnlyWhatTheUserEdits)
{
    Open();
    const auto user = AnswerDialog("Select Color", "alt+g ctrl+a 2 5 5 Return");
    EXPECT_EQ(Window.ColorDialog(TTarnColor(1, 0, 0, 0.5f)), TTarnColor(1, 1, 0, 0.5f));
}

TEST_F(DesktopWindow, QtDialogsSpeakTheLanguageOfTheDesktop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto chooseInTurkish = [&] {
        Open("tr_TR.UTF-8");
        // Only the dialog with the Turkish title is accepted; the English one is cancelled, so that either way it ends.
        const auto turkish = AnswerDialog("Renk Se", "Return");
        const auto english = AnswerDialog("Select Color", "Escape");
        std::_Exit(Window.ColorDialog(TTarnColor(1, 0, 0, 1)) == TTarnColor(1, 0, 0, 1) ? 0 : 2);
    };
    EXPECT_EXIT(chooseInTurkish(), testing::ExitedWithCode(0), "");
}

TEST_F(DesktopWindow, ReleasesItsKeysWhenAnotherWindowTakesTheFocus)
{
    Open();
    XDo("keydown w");
    const bool held = Await([&] { return Window.Pressed()[keyW]; });

    TTarnWindow other;
    other.Open();
    EXPECT_TRUE(held && Await([&] { return other.Focused() && !Window.Pressed()[keyW]; }));
    XDo("keyup w");
}

TEST_F(DesktopWindow, ReleasesItsKeysWhenAltGivesTheKeyboardToTheMenuBar)
{
    Open();
    XDo("keydown w");
    const bool held = Await([&] { return Window.Pressed()[keyW]; });
    XDo("key alt keyup w");
    EXPECT_TRUE(held && Await([&] { return !Window.Pressed()[keyW]; }));
}

TEST_F(DesktopWindow, CoversTheScreenInFullScreenAndThenTakesBackItsPlace)
{
    Window.SetLeft(100);
    Window.SetTop(100);
    Window.SetFullScreen(true);
    Open();
    ASSERT_TRUE(Await([&] { return Window.Width() == 800 && Window.Top() > 0 && Window.Top() < 100; }));
    EXPECT_EQ(Window.Left(), 0);
    EXPECT_EQ(Window.Top() + Window.Height(), 600);

    Window.SetFullScreen(false);
    ASSERT_TRUE(Await([&] { return Window.Width() == 320; }));
    EXPECT_EQ(Window.Height(), 200);
    EXPECT_EQ(Window.Left(), 100);
    EXPECT_EQ(Window.Top(), 100);

    Window.SetFullScreen(true);
    EXPECT_TRUE(Await([&] { return Window.Width() == 800; }));
}

TEST_F(DesktopWindow, LockedPointerIsFollowedOutsideTheWindow)
{
    Window.SetLeft(100);
    Window.SetTop(100);
    Open();
    Window.Container().PointerLock().SetActive(true);
    EXPECT_TRUE(Await([&] { return Window.Cursor() == TMouseCursor::mcForceNone; }));

    XDo("mousemove 700 500 click 1");
    ASSERT_TRUE(Await([&] { return !Presses.empty(); }));
}

TEST_F(DesktopWindow, SaysSoWhenThereIsNoDisplay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto openWithoutDisplay = [&] {
        unsetenv("DISPLAY");
        Window.Visible = true;
        try {
            Window.Open();
        } catch (const EShortErrorMessage& error) {
            Application().ShowException(error);
        }
    };
    EXPECT_EXIT(openWithoutDisplay(), testing::ExitedWithCode(1), "no X11 display");
}

} // namespace
} // namespace tarn
