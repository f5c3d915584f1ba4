#pragma once

#include "x3d/fields/Shared.h"

#include <span>
#include <vector>

namespace tarn {

/// A list of a traversal state. States are copied for every group and shape, so copies share their items until one of
/// them changes.
template <class T>
class TSharedList {
public:
    std::span<const T> Items() const { return FItems.Get(); }
    auto begin() const { return Items().begin(); }
    auto end() const { return Items().end(); }
    size_t size() const { return Items().size(); }
    bool empty() const { return Items().empty(); }
    const T& operator[](size_t index) const { return Items()[index]; }

    void Add(const T& item) { EditItems().push_back(item); }
    void Clear() { FItems = {}; }
    /// Do not keep the reference: a later copy would see the edits.
    std::vector<T>& EditItems() { return FItems.Edit(); }

    /// True means that the items are the same; false only that they may differ.
    bool SharesWith(const TSharedList& other) const { return FItems.SharesWith(other.FItems); }

private:
    TShared<std::vector<T>> FItems;
};

} // namespace tarn
