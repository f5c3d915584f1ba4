#pragma once

#include "base/component/Component.h"

namespace tarn {

/// Listeners that are methods of components, and that leave the list when their component is destroyed.
class TTarnComponentNotification {
public:
    using TComponentEvent = TDelegate<void(TTarnComponent&)>;

    /// Adding the same method twice has it called twice.
    template <auto Method, class TListener>
    void AddNotification(TListener& listener)
    {
        Add(listener, Bind<Method>(&listener));
    }

    /// Removes every entry of that method and listener.
    template <auto Method, class TListener>
    void RemoveNotification(TListener& listener)
    {
        Remove(Bind<Method>(&listener));
    }

    /// Calls the listeners in the order they were added. They may add and remove listeners meanwhile.
    void Notify(TTarnComponent& component);

private:
    struct TEntry {
        /// Null once the entry is withdrawn.
        TObserver<TTarnComponent> Listener;
        TComponentEvent Event;
    };

    void Add(TTarnComponent& listener, TComponentEvent event);
    void Remove(TComponentEvent event);

    std::vector<TEntry> FEntries;
    bool FNotifying = false;
};

} // namespace tarn
