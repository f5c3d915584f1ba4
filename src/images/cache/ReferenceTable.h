#pragma once

#include "images/LoadImageOptions.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace tarn {

/// The entries of a cache, with their reference counts. They are found by what was loaded, and by the object that
/// their users hold.
template <class TContents>
class TReferenceTable {
public:
    struct TEntry {
        std::string Url;
        TLoadImageOptions LoadOptions;
        TContents Contents;
        uint32_t References = 1;
    };

    bool IsEmpty() const { return FByObject.empty(); }

    TEntry* Find(std::string_view url, TLoadImageOptions options) const
    {
        const auto found = FByUrl.find({url, options});
        return found == FByUrl.end() ? nullptr : found->second;
    }

    TEntry* Find(const void* object) const
    {
        const auto found = FByObject.find(object);
        return found == FByObject.end() ? nullptr : found->second.get();
    }

    /// The new entry has one reference.
    TEntry& Add(const void* object, std::string_view url, TLoadImageOptions options, TContents contents)
    {
        auto& entry = FByObject[object];
        entry = std::make_unique<TEntry>(TEntry{std::string(url), options, std::move(contents)});
        FByUrl[{entry->Url, options}] = entry.get();
        return *entry;
    }

    /// Drops a reference to an object that is here. True when it was the last, and the entry is gone.
    bool Release(const void* object)
    {
        TEntry& entry = *Find(object);
        if (--entry.References > 0)
            return false;

        FByUrl.erase({entry.Url, entry.LoadOptions});
        FByObject.erase(object);
        return true;
    }

private:
    /// Views the entry's URL, which may be a data URI of megabytes.
    using TKey = std::pair<std::string_view, TLoadImageOptions>;

    struct TKeyHash {
        size_t operator()(const TKey& key) const { return std::hash<std::string_view>()(key.first); }
    };

    std::unordered_map<const void*, std::unique_ptr<TEntry>> FByObject;
    std::unordered_map<TKey, TEntry*, TKeyHash> FByUrl;
};

} // namespace tarn
