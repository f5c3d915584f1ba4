/*
 * Walks a tree of controls from front to back for event handling, going on correctly when a
 * handler removes or destroys controls on the way. The shorter WalkControls() supplies a first
 * predicate that does nothing.
 */
#include "ui/container/ControlEvent.h"

namespace tarn {
namespace {

struct TWalk {
    TControlPredicate Enter;
    TControlPredicate Before;
    TControlPredicate After;

    bool Visit(TTarnUserInterface& control) const
    {
        // A refused control hides its whole subtree from the walk.
        if (!Enter(control))
            return false;

        const TObserver<TTarnUserInterface> alive(&control);
        if (Before(control))
            return true;
        // The last child is in front. The index is checked again because handlers may shrink the
        // list: if it drops from 3 to 1 during index 2, index 1 is skipped and 0 is still visited.
        for (size_t i = alive ? control.ControlsCount() : 0; alive && i-- > 0;)
            if (i < control.ControlsCount() && Visit(control.Controls(i)))
                return true;
        return alive && After(control);
    }
};

} // namespace

bool IsEligible(const TTarnUserInterface& control)
{
    return !control.IsDestroying() && control.Exists() && control.Visible();
}

bool IsEligibleAt(const TTarnUserInterface& control, const TVector2& position)
{
    return IsEligible(control) && control.CapturesEventsAtPosition(position);
}

bool WalkControls(const TInternalChildrenControls& topLevel, TControlPredicate enter, TControlPredicate before,
                  TControlPredicate after)
{
    const TWalk walk{enter, before, after};
    for (size_t i = topLevel.Count(); i-- > 0;)
        if (i < topLevel.Count() && walk.Visit(topLevel[i]))
            return true;
    return false;
}

bool WalkControls(const TInternalChildrenControls& topLevel, TControlPredicate enter, TControlPredicate after)
{
    const auto nothing = [](TTarnUserInterface&) { return false; };
    return WalkControls(topLevel, enter, nothing, after);
}

} // namespace tarn
