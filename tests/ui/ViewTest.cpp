/*
 * Checks the life of views on a container's stack: start, resume, pause and stop, in that order,
 * with designs loaded for the time between start and stop. Views write each step to a shared log,
 * which the tests empty and compare after each group of requests. Requests made during an event or
 * held back are queued, so the front view and the pending front view can differ.
 */
#include "ui/View.h"

#include "base/component/NamedReferences.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "support/TestContainer.h"
#include "support/Warnings.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using TLog = std::vector<std::string>;

class TLoggingView : public TTarnView {
public:
    TLoggingView(TLog& log, std::string name) : FLog(log)
    {
        SetName(std::move(name));
        // Ties the field to the design's component of that name: it is filled when a design loads
        // and emptied when the component is renamed.
        DesignedFields().Add("Panel", Panel);
    }

    void Start() override
    {
        // Logged before the callback, so the entry stands even when the callback throws.
        FLog.push_back(Name() + ".Start");
        if (OnStart)
            OnStart();
    }
    void Resume() override { FLog.push_back(Name() + ".Resume"); }
    void Pause() override { FLog.push_back(Name() + ".Pause"); }
    void Stop() override { FLog.push_back(Name() + ".Stop"); }

    std::function<void()> OnStart;
    TObserver<TTarnUserInterface> Panel;

private:
    TLog& FLog;
};

class ViewTest : public testing::Test {
protected:
    // Empties the log as it returns it, so each check sees only what happened since the last one.
    TLog Take() { return std::exchange(Log, {}); }

    // Declared before the container, and so destroyed after it: the views hold a reference to this
    // log.
    TLog Log;
    TCapturedWarnings Warnings;
    TInputContainer Container;
    TLoggingView& A = Container.Create<TLoggingView>(Log, "A");
    TLoggingView& B = Container.Create<TLoggingView>(Log, "B");
    TLoggingView& C = Container.Create<TLoggingView>(Log, "C");
};

TEST_F(ViewTest, ChangesWaitForTheEndOfTheEvent)
{
    Container.PushView(&A);
    Container.PushView(&C);
    EXPECT_THAT(Take(), ElementsAre("A.Start", "A.Resume", "A.Pause", "C.Start", "C.Resume"));

    C.SetInterceptInput(true);
    C.OnPress = [&](TTarnUserInterface&, const TInputPressRelease&, bool&) {
        // Only queued while the press is being handled: nothing is logged and C stays in front
        // until the event ends.
        Container.SetView(&B);
        EXPECT_THAT(Log, IsEmpty());
        EXPECT_EQ(Container.FrontView(), &C);
        EXPECT_EQ(Container.PendingFrontView(), &B);
    };
    EXPECT_TRUE(Container.PressMouse({1, 1}));
    Container.SetView(&B);
    // The stack is emptied from the top. A was paused when C covered it, so it is only stopped,
    // and the repeated request for B adds nothing.
    EXPECT_THAT(Take(), ElementsAre("C.Pause", "C.Stop", "A.Stop", "B.Start", "B.Resume"));
    EXPECT_THAT(Container.Controls().Items(), ElementsAre(&B));
    EXPECT_THAT(Warnings.Take(), IsEmpty());
}

TEST_F(ViewTest, WrongRequestsChangeNothing)
{
    Container.PopView();
    Container.PushView(&A);
    Container.PushView(&A);
    Container.PopView(B);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("empty"), HasSubstr("already"), HasSubstr("expected to be")));

    // Start may not change the stack; the exception passes out through the outer PushView, with B
    // still the pending front view.
    B.OnStart = [&] { Container.PushView(&C); };
    EXPECT_ERROR(Container.PushView(&B), EInternalError, "PushView during view lifecycle method");
    EXPECT_EQ(Container.PendingFrontView(), &B);
    Container.SetView(nullptr);
    EXPECT_FALSE(A.Active() || B.Active() || C.Active());
}

TEST_F(ViewTest, DestroyedViewLeavesTheStacksAndThePendingChanges)
{
    Container.PushView(&A);
    Container.PushView(&B);
    // Keeps the pop of B and the push of C waiting, so that both views can be destroyed before
    // their requests are carried out.
    Container.InternalForceViewChangeDelayed = true;
    Container.PopView();
    Container.PushView(&C);
    Take();

    C.Free();
    B.Free();
    Container.Tick();
    // Freeing B ends its life properly and drops its queued pop, which would otherwise take A off
    // the stack. C never starts.
    EXPECT_THAT(Take(), ElementsAre("B.Pause", "B.Stop", "A.Resume"));
    EXPECT_EQ(Container.PendingFrontView(), &A);
    EXPECT_THAT(Warnings.Take(), IsEmpty());
}

TEST_F(ViewTest, ViewUntilStoppedIsFreedAndGuardsItsCallbacks)
{
    const TObserver<TTarnView> view(&TTarnView::CreateUntilStopped<TLoggingView>(Log, "Once"));
    TTarnView::Push(view);
    const TObserver<TTarnComponent> helper(&view->FreeAtStop().Create<TTarnComponent>());
    view->WaitForRenderAndCall([](TTarnView&) { TTarnView::Pop(); });
    // Nothing has been rendered yet, so the callback does not run. After Render the next Tick runs
    // it, and its Pop is refused with an exception.
    Container.Tick();
    view->Render();
    EXPECT_THROW(Container.Tick(), EInternalError);

    TTarnView::Pop();
    // Stopping frees the view and what was created under FreeAtStop, which the observers show by
    // becoming empty.
    EXPECT_FALSE(view || helper);
}

TEST_F(ViewTest, DesignLivesFromStartToStop)
{
    const TTemporaryFolder folder;
    const auto design = [&](std::string_view name, int width) {
        // The doubled braces are literal ones for the formatter; the single pair takes the width.
        return folder.Write(
            name, FormatDot(R"({{"$$ClassName": "TTarnUserInterface", "Name": "Panel", "Width": {}}})", width));
    };

    A.SetDesignPreload(true);
    A.SetDesignUrl(design("first.json", 11));
    EXPECT_ERROR(A.DesignedComponent("Panel"), EError, "can only be used");
    Container.SetView(&A);
    ASSERT_TRUE(A.Panel);
    EXPECT_EQ(A.Panel->Width(), 11);

    // The view is running, so the new design replaces the old one at once and Panel points to the
    // new component.
    A.SetDesignUrl(design("second.json", 22));
    EXPECT_EQ(A.Panel->RenderRect().Width, 22);
    A.Panel->SetName("Other");
    EXPECT_FALSE(A.Panel);
    EXPECT_THROW(A.DesignedComponent("Panel"), EComponentNotFound);

    Container.PopView();
    EXPECT_EQ(A.ControlsCount(), 0u);
}

} // namespace
} // namespace tarn
