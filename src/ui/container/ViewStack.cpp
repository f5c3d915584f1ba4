/*
 * Changes the stack of views in two stages. A request changes FPending at once and queues an
 * operation; ProcessViewChanges later applies the queue to FCurrent, calling the views' Start,
 * Resume, Pause and Stop. Requests throw while these run, so the queue cannot grow under the loop.
 * Lifecycle methods may throw or free views, so views are watched through observers, and FPending
 * is set back to FCurrent if the two differ in the end. StopAll and StopAndForget take views out
 * even when their methods fail.
 */
#include "ui/container/ViewStack.h"

#include "base/Lists.h"
#include "base/Log.h"
#include "base/text/Numbers.h"
#include "ui/View.h"

namespace tarn {
namespace {

constexpr std::string_view Category = "TTarnView";

// Turns an exception into a warning, so that one failing view does not keep the others from being
// stopped.
template <class TAction>
void WarnOfErrors(const TAction& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        WritelnWarning(Category, "Stopping a view failed: {}", ExceptMessage(error));
    }
}

} // namespace

std::string TTarnViewList::ToString() const
{
    std::string text = FormatDot("View stack ({} views):\n", size());
    for (const TTarnView* view : *this)
        text += "  0x" + IntToStr16(reinterpret_cast<uintptr_t>(view), 16) + "\n";
    return text;
}

void TViewStack::RequireChangesAllowed(std::string_view request) const
{
    if (FRefuseChanges)
        throw EInternalError(
            "Cannot do TTarnContainer.{} during view lifecycle method (TTarnView.Start/Resume/Pause/Stop)", request);
}

void TViewStack::Record(TPendingViewOperation operation, TTarnView* view)
{
    FOperations.push_back({operation, view});
    // The link is made at the request, before the view has started.
    if (view)
        view->FStack = this;
}

void TViewStack::RequestSet(TTarnView* view)
{
    RequireChangesAllowed("SetView");
    Record(TPendingViewOperation::voSetView, view);
    // A null view gives an empty stack.
    FPending.assign(view ? 1 : 0, view);
}

void TViewStack::RequestPush(TTarnView* view)
{
    RequireChangesAllowed("PushView");
    if (!view) {
        WritelnWarning(
            Category,
            "Doing PushView(nil) is allowed for backward compatibility, but it does nothing. Avoid doing this.");
    } else if (Contains(FPending, view)) {
        WritelnWarning(Category, "Cannot push UI view {}, it is already in the stack", view->ClassName());
    } else {
        // The checks above look at FPending, not FCurrent, so requests that are queued but not yet
        // applied count too.
        Record(TPendingViewOperation::voPushView, view);
        FPending.push_back(view);
    }
}

void TViewStack::RequestPop()
{
    RequireChangesAllowed("PopView");
    if (FPending.empty())
        return WritelnWarning(Category, "Cannot pop UI view, stack is empty");

    // Records the view expected in front, so that StopAndForget can cancel this pop if the view
    // goes away first.
    Record(TPendingViewOperation::voPopView, FPending.back());
    FPending.pop_back();
}

void TViewStack::RequestPop(const TTarnView& checkFrontView)
{
    RequireChangesAllowed("PopView");
    // An empty stack also goes to RequestPop, which warns of it; the other branch needs a front
    // view to name.
    if (FPending.empty() || FPending.back() == &checkFrontView)
        RequestPop();
    else
        WritelnWarning(Category, "Cannot pop UI view, front (top-most) view is expected to be {}, but is {}",
                       checkFrontView.ClassName(), FPending.back()->ClassName());
}

void TViewStack::ProcessViewChanges()
{
    if (FOperations.empty())
        return;
    if (FRefuseChanges)
        throw EInternalError("TTarnContainer.ProcessViewChanges called recursively");

    // Runs even when a lifecycle method throws: the operations left are dropped, and FPending
    // falls back to what was really reached. Declared before the refusal, it runs after that has
    // ended.
    const TScopeExit finish = [this] {
        FOperations.clear();
        ResynchronizePending();
    };
    const auto refusal = RefuseChanges();
    for (const TPendingViewOperationRec& change : FOperations)
        Apply(change);
}

// A view that StopAndForget cleared is null here, and its push or pop is skipped. For a set, null
// means emptying the stack.
void TViewStack::Apply(const TPendingViewOperationRec& change)
{
    if (change.Operation == TPendingViewOperation::voSetView)
        FinalSet(change.View);
    else if (change.View && change.Operation == TPendingViewOperation::voPushView)
        FinalPush(*change.View);
    else if (change.View && !FCurrent.empty())
        FinalPop(true);
}

void TViewStack::FinalSet(TTarnView* view)
{
    // Setting the view that is already alone on the stack does not restart it.
    if (FCurrent.size() == 1 && FCurrent.front() == view)
        return;

    // The view may itself be on the stack and be freed when it stops; the stack then stays empty.
    const TObserver<TTarnView> alive(view);
    while (!FCurrent.empty())
        FinalPop(false);
    if (alive)
        FinalPush(*view);
}

void TViewStack::FinalPush(TTarnView& view)
{
    if (Contains(FCurrent, &view))
        return WritelnWarning(
            Category,
            "Pushing view {} that is already in the view stack. This was already checked in PushView, "
            "and it seemed OK, but in current view stack this is an error. This likely indicates "
            "current view stack has unexpected state, due to exceptions raised from view lifecycle "
            "methods (Start, Resume, Pause, Stop).",
            view.ClassName());

    // Pausing the view in front may free the one to be pushed.
    const TObserver<TTarnView> alive(&view);
    if (!FCurrent.empty())
        FCurrent.back()->InternalPause();
    if (!alive)
        return;

    // Added before it starts, so a view whose Start throws is still on the stack and can be
    // stopped later.
    FCurrent.push_back(&view);
    view.InternalStart(FContainer);
    if (alive)
        view.InternalResume();
}

void TViewStack::FinalPop(bool resumeNext)
{
    const TObserver<TTarnView> view(FCurrent.back());
    // While a set empties the stack, views paused earlier under another go straight to Stop. With
    // A below B, B is paused and stopped, then A is only stopped, without being resumed in
    // between.
    if (resumeNext || view->Resumed())
        view->InternalPause();
    if (view)
        view->InternalStop();

    if (view) {
        // Erased by value rather than from the end, since the lifecycle methods above may have
        // changed the stack.
        std::erase(FCurrent, view.Get());
        if (view->FreeWhenStopped())
            view->Free();
    } else {
        WritelnWarning(Category, "Front view is no longer front after its Stop method. Do not change view stack from "
                                 "view Stop methods.");
    }

    if (resumeNext && !FCurrent.empty() && !FCurrent.back()->Resumed())
        FCurrent.back()->InternalResume();
}

void TViewStack::ResynchronizePending()
{
    if (FPending == FCurrent)
        return;

    WritelnWarning(
        "TTarnContainer",
        "After processing pending view changes, the actual view stack is different than expected view stack. "
        "This indicates there were issues when applying view changes, e.g. exceptions raised from view "
        "lifecycle methods (Start, Resume, Pause, Stop) or the lifecycle methods tried to change the view "
        "stack.\nActual view stack: \n{}\nExpected view stack: \n{}",
        FCurrent.ToString(), FPending.ToString());
    FPending = FCurrent;
}

void TViewStack::StopAll()
{
    // Tries the ordinary way first. If it is refused or a view throws, the loop below stops what
    // is left.
    WarnOfErrors([this] {
        RequestSet(nullptr);
        ProcessViewChanges();
    });
    // Ends even if views fail, as StopAndForget erases the view before calling its methods.
    while (!FCurrent.empty())
        StopAndForget(*FCurrent.back());
}

void TViewStack::StopAndForget(TTarnView& view)
{
    // Both are read before the view is erased, as they decide whether to stop it and whether to
    // resume the one below.
    const bool started = Contains(FCurrent, &view);
    const bool inFront = FCurrent.Front() == &view;

    std::erase(FCurrent, &view);
    std::erase(FPending, &view);
    // Cleared rather than erased, because this may be called from a lifecycle method while
    // ProcessViewChanges walks the same list.
    for (TPendingViewOperationRec& change : FOperations)
        if (change.View == &view)
            change.View = nullptr;
    if (!started)
        return;

    // Must be read before the next line starts refusing changes. If changes were already being
    // applied, the view below is not resumed here, since the running operation decides that.
    const bool applyingChanges = FRefuseChanges;
    const auto refusal = RefuseChanges();
    const TObserver<TTarnView> alive(&view);
    if (view.Resumed())
        WarnOfErrors([&] { view.InternalPause(); });
    // Pausing may have freed the view, so it is checked again before each further use.
    if (alive && view.Active())
        WarnOfErrors([&] { view.InternalStop(); });
    if (alive)
        view.FStartContainer = nullptr;

    if (inFront && !applyingChanges && !FCurrent.empty() && !FCurrent.back()->Resumed())
        WarnOfErrors([&] { FCurrent.back()->InternalResume(); });
}

} // namespace tarn
