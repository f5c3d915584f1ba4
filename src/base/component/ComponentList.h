#pragma once

#include "base/Errors.h"
#include "base/component/Observer.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tarn {

/// A list of components that it does not own; one that is destroyed leaves it, in constant time.
template <class T>
class TComponentList {
public:
    TComponentList() = default;
    TComponentList(const TComponentList&) = delete;
    TComponentList& operator=(const TComponentList&) = delete;

    size_t Count() const { return FEntries.size() - FHoles; }
    bool IsEmpty() const { return Count() == 0; }

    /// Raises EListError.
    T& operator[](size_t index) const
    {
        RequireIndex(index, Count());
        return *Packed()[index];
    }

    /// A copy, so that the list may change while it is walked.
    std::vector<T*> Items() const
    {
        const TEntries& entries = Packed();
        return {entries.begin(), entries.end()};
    }

    std::optional<size_t> IndexOf(const T& component) const
    {
        const TEntries& entries = Packed();
        const auto found = std::find(entries.begin(), entries.end(), &component);
        return found == entries.end() ? std::nullopt : std::optional<size_t>(found - entries.begin());
    }

    void Add(T& component) { FEntries.push_back(Entry(component)); }

    void Insert(size_t index, T& component)
    {
        RequireIndex(index, Count() + 1);
        FEntries.insert(Packed().begin() + index, Entry(component));
    }

    /// Removes the first occurrence, if there is one.
    void Remove(const T& component)
    {
        if (const std::optional<size_t> index = IndexOf(component))
            FEntries.erase(FEntries.begin() + *index);
    }

    void Clear()
    {
        FEntries.clear();
        FHoles = 0;
    }

private:
    using TEntries = std::vector<TObserver<T>>;

    static void RequireIndex(size_t index, size_t count)
    {
        if (index >= count)
            throw EListError("List index ({}) out of bounds", index);
    }

    TObserver<T> Entry(T& component) { return TObserver<T>(&component, Bind<&TComponentList::EntryFreed>(this)); }

    void EntryFreed(TTarnComponent&)
    {
        for (++FHoles; !FEntries.empty() && !FEntries.back().Observed(); --FHoles)
            FEntries.pop_back();
    }

    TEntries& Packed() const
    {
        if (std::exchange(FHoles, 0) > 0)
            std::erase_if(FEntries, [](const TObserver<T>& entry) { return !entry.Observed(); });
        return FEntries;
    }

    /// A destroyed component leaves a hole until the list is next read.
    mutable TEntries FEntries;
    mutable size_t FHoles = 0;
};

} // namespace tarn
