#pragma once

#include <vector>

namespace tarn {

/// Visits the items in order while the visits add and remove items. When the one visited leaves its place, the one
/// that took the place is next.
template <class T>
void WalkChangingList(const std::vector<T*>& items, auto visit)
{
    for (size_t i = 0; i < items.size();) {
        T* const item = items[i];
        const size_t countBefore = items.size();
        visit(*item);
        if (items.size() >= countBefore || (i < items.size() && items[i] == item))
            ++i;
    }
}

} // namespace tarn
