#pragma once

#include "base/Delegate.h"

#include <memory>
#include <vector>

namespace tarn {

/// The part of TListenerList that does not depend on the signature.
class TListenerListBase {
public:
    TListenerListBase();
    TListenerListBase(const TListenerListBase&) = delete;
    TListenerListBase& operator=(const TListenerListBase&) = delete;
    ~TListenerListBase();

    size_t Count() const { return FEntries.size() - FHoles; }
    bool IsEmpty() const { return Count() == 0; }
    void Clear();

protected:
    /// One pass over the listeners. While any is under way, no entry changes its place.
    class TWalk {
    public:
        TWalk(TListenerListBase& list, bool backward);
        TWalk(const TWalk&) = delete;
        TWalk& operator=(const TWalk&) = delete;
        ~TWalk();

        /// Has no function when the pass is over.
        TDelegateKey Next();

    private:
        friend TListenerListBase;

        /// Null once a listener has destroyed the list.
        TListenerListBase* FList;
        TWalk* FOuter;
        size_t FBegin = 0;
        size_t FEnd;
        bool FBackward;
    };

    void AddKey(TDelegateKey key);
    void RemoveKey(TDelegateKey key);
    bool ContainsKey(TDelegateKey key) const;

private:
    friend class TSubscription;
    struct TIndex;

    size_t Find(TDelegateKey key) const;
    void Pack();

    /// A removed entry leaves a hole, until there are enough of them to be worth closing.
    std::vector<TDelegateKey> FEntries;
    size_t FHoles = 0;
    /// Made by the first search of a long list.
    mutable std::unique_ptr<TIndex> FIndex;
    TWalk* FWalk = nullptr;
};

/// Keeps a listener in a list for as long as it lives. The list must outlive it.
class [[nodiscard]] TSubscription {
public:
    TSubscription() = default;
    TSubscription(TListenerListBase& list, TDelegateKey key);
    TSubscription(TSubscription&& other) noexcept;
    TSubscription& operator=(TSubscription other) noexcept;
    ~TSubscription();

    explicit operator bool() const { return FList != nullptr; }

private:
    TListenerListBase* FList = nullptr;
    TDelegateKey FKey;
};

/// Callbacks that are called in the order they were added; adding and removing take constant time.
///
/// A listener may change the list, or destroy it, while it is being called: one that is removed is not called any
/// more, and one that is added waits for the next time.
template <class... TArgs>
class TListenerList : public TListenerListBase {
public:
    using TListener = TDelegate<void(TArgs...)>;

    /// A listener that is added twice is called twice.
    void Add(TListener listener) { AddKey(listener.Key()); }
    /// Removes the first equal listener, if there is one.
    void Remove(TListener listener) { RemoveKey(listener.Key()); }
    bool Contains(TListener listener) const { return ContainsKey(listener.Key()); }

    TSubscription Subscribe(TListener listener) { return {*this, listener.Key()}; }

    void ExecuteAll(TArgs... args) { Execute(false, args...); }
    void ExecuteBackward(TArgs... args) { Execute(true, args...); }

private:
    void Execute(bool backward, TArgs&... args)
    {
        if (IsEmpty())
            return;
        TWalk walk(*this, backward);
        while (const TListener listener{walk.Next()})
            listener(args...);
    }
};

using TSimpleNotifyEventList = TListenerList<>;

} // namespace tarn
