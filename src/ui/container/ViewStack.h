#pragma once

#include "base/Guards.h"
#include "base/component/Component.h"

namespace tarn {

class TTarnContainer;
class TTarnView;

/// Views from the bottom up. It does not own them.
struct TTarnViewList : std::vector<TTarnView*> {
    TTarnView* Front() const { return empty() ? nullptr : back(); }
    std::string ToString() const;
};

/// The started views of a container, and the changes that wait for a moment at which no view is in use.
class TViewStack : public TTarnComponent {
public:
    explicit TViewStack(TTarnContainer& container) : FContainer(container) {}

    const TTarnViewList& Current() const { return FCurrent; }
    /// What the current stack will be after the changes.
    const TTarnViewList& Pending() const { return FPending; }

    /// These only record a change, or warn that it makes no sense.
    void RequestSet(TTarnView* view);
    void RequestPush(TTarnView* view);
    void RequestPop();
    void RequestPop(const TTarnView& checkFrontView);

    void ProcessViewChanges();

    /// While the guard lives, a request raises EInternalError.
    TScopedValue<bool> RefuseChanges() { return {FRefuseChanges, true}; }

    /// These two are for destructors, and only warn of errors.
    void StopAll();
    void StopAndForget(TTarnView& view);

private:
    enum class TPendingViewOperation { voSetView, voPushView, voPopView };

    struct TPendingViewOperationRec {
        TPendingViewOperation Operation;
        /// The one to set, push or pop. Null once it is destroyed, which leaves nothing to push or pop.
        TTarnView* View;
    };

    void RequireChangesAllowed(std::string_view request) const;
    void Record(TPendingViewOperation operation, TTarnView* view);

    void Apply(const TPendingViewOperationRec& change);
    void FinalSet(TTarnView* view);
    void FinalPush(TTarnView& view);
    void FinalPop(bool resumeNext);
    void ResynchronizePending();

    TTarnContainer& FContainer;
    TTarnViewList FCurrent;
    TTarnViewList FPending;
    std::vector<TPendingViewOperationRec> FOperations;
    bool FRefuseChanges = false;
};

} // namespace tarn
