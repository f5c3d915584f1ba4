#pragma once

#include "base/FunctionRef.h"
#include "base/Log.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace tarn {

/// Logs every change of a reference count in the renderer's cache.
inline bool LogRendererCache = false;

/// Values that are shared by all who ask with an equal key, and freed with the last reference. The table has to
/// outlive the references. `CacheKeyHash(key)` hashes a key, and `DescribeCacheEntry(key, value)` names an entry
/// for the log.
template <class TKey, class TValue>
class TCacheTable {
    struct TEntry {
        TValue Value;
        TCacheTable* Table;
        uint32_t References = 0;
    };
    using TItem = std::pair<const TKey, TEntry>;

public:
    class TReference {
    public:
        TReference() = default;
        TReference(TReference&& other) noexcept : FItem(std::exchange(other.FItem, nullptr)) {}
        ~TReference() { Reset(); }

        TReference& operator=(TReference&& other) noexcept
        {
            TReference taken(std::move(other));
            std::swap(FItem, taken.FItem);
            return *this;
        }

        explicit operator bool() const { return FItem != nullptr; }
        const TKey& Key() const { return FItem->first; }
        TValue& operator*() const { return FItem->second.Value; }
        TValue* operator->() const { return &FItem->second.Value; }

        void Reset()
        {
            if (TItem* item = std::exchange(FItem, nullptr))
                item->second.Table->Release(*item);
        }

    private:
        friend TCacheTable;
        explicit TReference(TItem& item) : FItem(&item) {}

        TItem* FItem = nullptr;
    };

    /// Calls `make` if the key is new. When that raises, the table stays as it was.
    TReference Acquire(const TKey& key, TFunctionRef<TValue()> make)
    {
        auto found = FItems.find(key);
        if (found == FItems.end())
            found = FItems.emplace(key, TEntry{make(), this}).first;

        ++found->second.References;
        Log("++", *found);
        return TReference(*found);
    }

    size_t Count() const { return FItems.size(); }

private:
    struct THash {
        size_t operator()(const TKey& key) const { return CacheKeyHash(key); }
    };

    void Release(TItem& item)
    {
        --item.second.References;
        Log("--", item);
        if (item.second.References > 0)
            return;

        auto position = FItems.find(item.first);
        // A key with a NaN in it does not even equal itself.
        if (position == FItems.end())
            position = std::find_if(FItems.begin(), FItems.end(), [&](const TItem& other) { return &other == &item; });

        // Freeing a value may release others, so it leaves the table first.
        const auto removed = FItems.extract(position);
    }

    static void Log(std::string_view change, const TItem& item)
    {
        if (LogRendererCache)
            WritelnLog(change, "{}: {}", DescribeCacheEntry(item.first, item.second.Value), item.second.References);
    }

    std::unordered_map<TKey, TEntry, THash> FItems;
};

} // namespace tarn
