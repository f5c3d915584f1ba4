/*
 * Keeps listeners in an indexed list that stays usable while it is being walked.
 */
#include "base/component/ComponentNotification.h"

#include "base/Guards.h"

namespace tarn {

void TTarnComponentNotification::Notify(TTarnComponent& component)
{
    const TScopedValue notifying(FNotifying, true);
    // The count is taken beforehand, so listeners added meanwhile wait for the next call. The
    // event is copied because such an addition may reallocate the entries.
    for (size_t i = 0, count = FEntries.size(); i < count; ++i)
        if (const TComponentEvent event = FEntries[i].Event; FEntries[i].Listener)
            event(component);
}

void TTarnComponentNotification::Add(TTarnComponent& listener, TComponentEvent event)
{
    // Erasing during a notification would shift the indexes it walks by.
    if (!FNotifying && FEntries.size() == FEntries.capacity())
        std::erase_if(FEntries, [](const TEntry& entry) { return !entry.Listener; });
    FEntries.push_back({TObserver(&listener), event});
}

void TTarnComponentNotification::Remove(TComponentEvent event)
{
    for (TEntry& entry : FEntries)
        if (entry.Event == event)
            entry.Listener = nullptr;
}

} // namespace tarn
