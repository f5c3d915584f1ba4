#pragma once

#include <functional>
#include <unordered_set>
#include <utility>

// Warnings that would come again with every frame, traversal or item are said once. What "once" spans is where the
// record is kept: in a node or field for its life, reset when the value that it warns of changes; in a reader for one
// file; in a static for the run. Counting the same text said again, for the user at the end of the work, is the
// console's alone (`TConsoleWarnings`): these only keep the same code from saying it again.

namespace tarn {

/// Remembers that a warning was said. One byte, as a `bool`.
class TSaidOnce {
public:
    /// True the first time, and the first time after `Reset`; then it is said.
    bool First() { return !std::exchange(FSaid, true); }
    bool Said() const { return FSaid; }
    /// What the warning was about has changed: it may be said again.
    void Reset() { FSaid = false; }

private:
    bool FSaid = false;
};

/// Remembers for which keys, such as nodes or names, a warning was said.
template <class TKey, class THash = std::hash<TKey>, class TEqual = std::equal_to<TKey>>
class TSaidOnceEach {
public:
    /// True the first time for `key`. A key that was said is only looked up, as it often comes again with every
    /// frame: nothing is made of it, not even of a view of a string where the set can look views up.
    template <class TLike>
    bool First(TLike&& key)
    {
        if constexpr (requires { FSaid.contains(key); })
            if (FSaid.contains(key))
                return false;
        return FSaid.emplace(std::forward<TLike>(key)).second;
    }
    void Reset() { FSaid.clear(); }
    /// `key` may be said again.
    void Forget(const TKey& key) { FSaid.erase(key); }

private:
    std::unordered_set<TKey, THash, TEqual> FSaid;
};

} // namespace tarn
