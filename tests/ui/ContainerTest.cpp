/*
 * Feeds presses, moves, ticks and device readings to a container of controls, then checks who
 * received them, in which order, and which cursor or tooltip results. A TProbe writes the events
 * it gets to a log and claims the one named in Handles, so a test reads the route of an event as a
 * list of strings. Input calls deliver events, while Tick makes the container do the work of a
 * frame, such as updates, tooltips and reading the 3D mouse. Tests that need a device or container
 * of their own define it locally and put it in through a scoped factory or a subclass.
 */
#include "base/Guards.h"
#include "base/Messaging.h"
#include "input/Mouse3d.h"
#include "support/TestContainer.h"
#include "support/Warnings.h"
#include "ui/container/InputInspector.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using TLog = std::vector<std::string>;

/// Logs its events as "name.Event", and handles those named in Handles.
class TProbe : public TTarnUserInterface {
public:
    // With x at 200 a probe stands clear of a pointer at 10, which the tests use for a control
    // that should be missed.
    TProbe(TLog& log, std::string name, float x = 0) : FLog(log)
    {
        SetName(std::move(name));
        SetTranslation({x, 0});
    }

    // Logged only when it is about to be handled, because && stops at the first false. The
    // expected lists would otherwise need a preview entry before the presses.
    bool PreviewPress(const TInputPressRelease&) override { return Handles == "PreviewPress" && Log("PreviewPress"); }
    bool Press(const TInputPressRelease&) override { return Log("Press"); }
    bool Release(const TInputPressRelease&) override { return Log("Release"); }
    bool SensorTranslation(double x, double, double, double, float seconds) override
    {
        // The reading and the time become part of the event's text. Two decimals keep float
        // rounding out of the comparison.
        return Log(FormatDot("Sensor {} {:.2f}", x, seconds));
    }
    void Update(float, bool& handleInput) override
    {
        Log(handleInput ? "Update" : "UpdateWithoutInput");
        // The flag can only be turned off here: input that was claimed before this probe stays
        // claimed for those after it.
        handleInput = handleInput && Handles != "Update";
    }

    std::string Handles;

private:
    // Records the event and tells whether it is the one to claim, so that a callback can return
    // the result as it is.
    bool Log(const std::string& event)
    {
        FLog.push_back(Name() + "." + event);
        return event == Handles;
    }

    TLog& FLog;
};

class ContainerTest : public testing::Test {
protected:
    TProbe& Add(std::string name, float x = 0) { return Container.Add<TProbe>(Log, std::move(name), x); }
    // Create makes the control without putting it beside the parent; InsertFront then gives it its
    // place inside.
    TProbe& AddChild(TProbe& parent, std::string name)
    {
        auto& child = Container.Create<TProbe>(Log, std::move(name));
        parent.InsertFront(child);
        return child;
    }
    // Empties the log as it returns it, so each check sees just the events since the previous one.
    TLog Take() { return std::exchange(Log, {}); }

    // Declared before the container and so destroyed after it, because the probes hold a reference
    // to this log.
    TLog Log;
    TInputContainer Container;
};

TEST_F(ContainerTest, PressGoesFrontToBackWithPreviewsFirst)
{
    Add("back");
    TProbe& parent = Add("parent");
    TProbe& child = AddChild(parent, "child");
    Add("aside", 200);

    EXPECT_FALSE(Container.PressMouse({10, 10}));
    // The frontmost control is the one added last, but it lies at 200 and the press at 10 misses
    // it. A child comes before its parent, since it lies in front.
    EXPECT_THAT(Take(), ElementsAre("child.Press", "parent.Press", "back.Press"));

    // A handled preview ends the event: neither the child in front nor the parent itself gets a
    // Press after it. The pointer still rests at 10, so the key goes to the same controls as the
    // click.
    parent.Handles = "PreviewPress";
    EXPECT_TRUE(Container.PressKey(TKey::keyA));
    EXPECT_THAT(Take(), ElementsAre("parent.PreviewPress"));

    parent.Handles = "";
    // Forced capture moves the parent ahead of its child and leaves the others in order; the
    // parent is still called once.
    Container.SetForceCaptureInput(&parent);
    Container.PressKey(TKey::keyA);
    EXPECT_THAT(Take(), ElementsAre("parent.Press", "child.Press", "back.Press"));

    // A hidden parent takes its child along and gets nothing itself, though the capture is still
    // forced to it.
    parent.SetExists(false);
    Container.PressKey(TKey::keyA);
    EXPECT_THAT(Take(), ElementsAre("back.Press"));
    EXPECT_FALSE(child.ExistsInRoot());
}

TEST_F(ContainerTest, HandledPressCapturesUntilTheRelease)
{
    TProbe& button = Add("button");
    button.Handles = "Press";
    button.SetCursor(TMouseCursor::mcHand);
    Add("other", 200).SetCursor(TMouseCursor::mcText);

    // The press is claimed at 10, so the button stays first in focus and keeps its hand cursor
    // after the pointer moves over the control at 210.
    Container.PressMouse({10, 10});
    Container.MoveMouse({210, 10});
    EXPECT_EQ(Container.FocusFront(), &button);
    EXPECT_EQ(Container.ShownCursor, TMouseCursor::mcHand);
    Container.Tick();
    Container.ReleaseMouse({210, 10});
    // The first release went to the button and ended the capture, so the button must not see this
    // second one.
    Container.ReleaseMouse({210, 10});
    EXPECT_THAT(Take(),
                ElementsAre("button.Press", "button.Update", "other.Update", "button.Release", "other.Release"));
}

TEST_F(ContainerTest, MotionsAreMergedUntilAnotherEvent)
{
    Container.Add().OnMotion = [&](TTarnUserInterface&, const TInputMotion& event, bool&) {
        Log.push_back(FormatDot("{} to {} by {}", event.OldPosition.X, event.Position.X, event.Delta.X));
    };
    Add("probe");

    // This motion and the next join into one: the start of the first, the end of the second, and
    // the summed delta, 1 to 5 by 4.
    Container.EventMotion(InputMotion({1, 1}, {2, 1}, {}));
    Container.EventMotion(InputMotion({2, 1}, {5, 1}, {}));
    EXPECT_THAT(Log, IsEmpty());
    // The last argument makes this a second touch, which is not merged with the first and does not
    // move the mouse position from 5.
    Container.EventMotion(InputMotion({7, 1}, {8, 1}, {}, 1));
    // Motions held back are delivered before the key press, so handlers see events in the order in
    // which they came.
    Container.PressKey(TKey::keyA);
    EXPECT_THAT(Log, ElementsAre("1 to 5 by 4", "7 to 8 by 1", "probe.Press"));
    EXPECT_EQ(Container.MousePosition().X, 5);
    EXPECT_EQ(Container.TouchesCount(), 2u);
}

TEST_F(ContainerTest, OnlyControlsUnderThePointerShareTheInputOfAnUpdate)
{
    Add("back");
    Add("front").Handles = "Update";
    Add("aside", 200);

    Container.Tick();
    // All three are updated, front to back. The one aside has no input because the pointer is
    // elsewhere, front claims the input, and back is left without it.
    EXPECT_THAT(Log, ElementsAre("aside.UpdateWithoutInput", "front.Update", "back.UpdateWithoutInput"));
}

TEST_F(ContainerTest, HandlersMayDestroyControls)
{
    TCapturedWarnings warnings;
    Add("back");
    TProbe& parent = Add("parent");
    auto& child = Container.Create<TTarnUserInterface>();
    parent.InsertFront(child);
    // The parent disappears while the press is still on its way from the child to it. The event
    // has to skip the parent and go on to back.
    child.OnPress = [&](TTarnUserInterface&, const TInputPressRelease&, bool&) { parent.Free(); };
    Container.Add().OnInternalMouseEnter = [](TTarnUserInterface& sender) { sender.Free(); };

    Container.Click({10, 10});
    EXPECT_THAT(Log, ElementsAre("back.Press", "back.Release"));

    Container.Add().OnPress = [](TTarnUserInterface& sender, const TInputPressRelease&, bool& handled) {
        sender.Free();
        handled = true;
    };
    Container.Click({10, 10});
    // Take returns what has gathered since the start of the test, so a single entry also means
    // that the first click left no warning.
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("destroyed while processing its own event \"Press\"")));
    // The second press was claimed, so back gets just the release of that click: 2 + 1 = 3.
    EXPECT_EQ(Log.size(), 3u);
    EXPECT_EQ(Container.Focus().size(), 1u);
}

TEST_F(ContainerTest, CursorAndInspector)
{
    // Both values are global; the scoped objects put the old ones back when the test ends.
    const TScopedValue key(InputInspector.Key, TKey::keyF8);
    const TScopedValue factory(OnCreateInspector, [] { return std::make_unique<TTarnUserInterface>(); });
    Add("back").SetCursor(TMouseCursor::mcForceNone);
    Add("front").SetCursor(TMouseCursor::mcText);
    const auto cursor = [&] {
        Container.UpdateFocusAndMouseCursor();
        return Container.ShownCursor;
    };

    // Forced hiding at the back wins over the text cursor of the control in front.
    EXPECT_EQ(cursor(), TMouseCursor::mcForceNone);
    EXPECT_TRUE(Container.PressKey(TKey::keyF8));
    // The open inspector's own cursor is shown, even ahead of the forced hiding behind it.
    EXPECT_EQ(cursor(), TMouseCursor::mcDefault);
    Container.PressKey(TKey::keyF8);
    EXPECT_EQ(Container.Controls().Count(), 2u);
    // Both presses of the inspector key were used up by the container, so no probe saw them.
    EXPECT_THAT(Log, IsEmpty());

    Container.SetOverrideCursor(TMouseCursor::mcWait);
    EXPECT_EQ(cursor(), TMouseCursor::mcWait);
}

TEST_F(ContainerTest, TooltipFollowsARestingPointer)
{
    auto& tip = Container.Create<TTarnUserInterface>();
    tip.SetExists(false);
    Add("owner").SetTooltipControl(&tip);

    Container.MoveMouse({50, 50});
    Container.Tick();
    EXPECT_FALSE(Container.AllowSuspendForInput()) << "a sleeping loop would never reach the delay";
    Container.Tick(1);
    EXPECT_FALSE(tip.Exists());
    Container.Tick();
    EXPECT_TRUE(tip.Exists());
    EXPECT_FALSE(Container.AllowSuspendForInput());

    // The distance counts from the resting place at 50, not from the last move. A drift of 10
    // keeps the tip and 11 hides it, though the step from 60 to 61 is just 1.
    for (const auto& [x, shown] : {std::pair(60, true), std::pair(61, false)}) {
        Container.MoveMouse(TVector2(x, 50));
        Container.Tick();
        EXPECT_EQ(tip.Exists(), shown);
    }
    Container.MoveMouse({300, 200});
    Container.Tick();
    EXPECT_TRUE(Container.AllowSuspendForInput());
}

TEST_F(ContainerTest, ScalingModes)
{
    using enum TUIScaling;
    // The reference size comes first and the container's size last, giving the ratios 800 / 1600 =
    // 0.5 and 600 / 900 = 0.67. Enclose takes the smaller ratio and fit the larger.
    EXPECT_FLOAT_EQ(InternalCalculateUIScale(usEncloseReferenceSize, 1600, 900, 1, 96, 800, 600), 0.5f);
    EXPECT_FLOAT_EQ(InternalCalculateUIScale(usFitReferenceSize, 1600, 900, 1, 96, 800, 600), 2.0f / 3);
    // The container is upright and the reference is not, so the reference turns to 900 by 1600:
    // the smaller of 600 / 900 and 800 / 1600 is 0.5. Without the turn it would be 600 / 1600 =
    // 0.375.
    EXPECT_FLOAT_EQ(InternalCalculateUIScale(usEncloseReferenceSizeAutoOrientation, 1600, 900, 1, 96, 600, 800), 0.5f);
    // A reference width of 0 drops out of the choice, which leaves 450 / 900.
    EXPECT_FLOAT_EQ(InternalCalculateUIScale(usFitReferenceSize, 0, 900, 1, 96, 800, 450), 0.5f);
    EXPECT_FLOAT_EQ(InternalCalculateUIScale(usDpiScale, 0, 0, 1, 144, 0, 0), 1.5f);

    Container.SetUIReferenceWidth(100);
    Container.SetUIScaling(usEncloseReferenceSize);
    Container.Resize(200, 300);
    // The scale is 200 / 100 = 2, so 300 pixels of height are 150 units.
    EXPECT_EQ(Container.UnscaledHeight(), 150);

    // The literal is split after each \1 because an octal escape takes up to three digits, so
    // "\130" would be a single character.
    Messaging().Receive("safe-borders\1"
                        "30\1"
                        "0\1"
                        "0\1"
                        "4");
    Messaging().Update();
    // Borders arrive in pixels and are given in units: 30 / 2 = 15 here and 4 / 2 = 2 at the left.
    EXPECT_EQ(Container.StatusBarHeight(), 15);
    EXPECT_EQ(Container.SafeBorder().Left(), 2);
}

TEST(PointerLockTest, ReportsTheUsersMovementButNotItsOwn)
{
    struct TWarpingContainer : TInputContainer {
        // Only notes the request and produces no motion, so the test sends the move that follows a
        // warp itself.
        void SystemSetMousePosition(const TVector2& position) override { Warps.push_back(position.X); }
        std::vector<float> Warps;
    } container;

    std::vector<float> deltas;
    auto& controller = container.Add();
    controller.OnMotion = [&](TTarnUserInterface&, const TInputMotion& event, bool&) {
        deltas.push_back(event.Delta.X);
    };
    container.MoveMouse({200, 150});
    container.PointerLock().SetController(&controller);
    container.PointerLock().SetActive(true);

    container.MoveMouse({350, 150});
    container.MoveMouse({203, 150});
    // After the warp the delta counts from 200, so 203 gives 3. Counted from 350 it would be -147,
    // and the warp would pass for movement by the user.
    EXPECT_THAT(deltas, ElementsAre(150, 3));
    EXPECT_THAT(container.Warps, ElementsAre(200));
    EXPECT_EQ(container.ShownCursor, TMouseCursor::mcForceNone);
}

TEST(Mouse3dTest, IsReadTwentyTimesASecond)
{
    struct TDevice : T3DConnexionDevice {
        bool Loaded() const override { return true; }
        TReading GetSensorTranslation() override { return {7, 0, 0, 1}; }
        TReading GetSensorRotation() override { return {}; }
    };
    const TScopedValue factory(OnCreateMouse3d, [](std::string_view) { return std::make_unique<TDevice>(); });

    TLog log;
    TInputContainer container;
    container.Add<TProbe>(log, "probe");
    // Readings are due every 0.05 s and carry the time by which they are late. The first tick
    // gives 0.05 + 0.02 = 0.07 and leaves 0.03 to wait; the second leaves 0.01; the third is 0.01
    // late and gives 0.06.
    for (int frame = 0; frame < 3; ++frame)
        container.Tick(0.02);
    std::erase(log, "probe.Update");
    EXPECT_THAT(log, ElementsAre("probe.Sensor 7 0.07", "probe.Sensor 7 0.06"));
}

TEST(Mouse3dTest, IsConnectedOnceAndOnlyWhenTheContainerIsUpdated)
{
    int connections = 0;
    const TScopedValue factory(OnCreateMouse3d, [&](std::string_view name) {
        EXPECT_EQ(name, "Tarn Control");
        ++connections;
        return std::unique_ptr<T3DConnexionDevice>();
    });

    {
        // A converter makes a window and never updates it, and need not load the device's library.
        struct TNeverUpdated : TTarnContainer {
            int PixelsWidth() const override { return 400; }
            int PixelsHeight() const override { return 300; }
            bool Focused() const override { return false; }
            void Invalidate() override {}
            void SetInternalCursor(TMouseCursor) override {}
        } unused;
    }
    EXPECT_EQ(connections, 0);

    TInputContainer container;
    container.Tick(0.02);
    container.Tick(0.02);
    // The factory gave no device in the first tick, and that is not tried again in the second.
    EXPECT_EQ(connections, 1);
}

} // namespace
} // namespace tarn
