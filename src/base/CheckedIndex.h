#pragma once

#include "base/Errors.h"

namespace tarn {

/// The item of a list at an index that comes from a caller. Raises EListError.
template <class TList>
decltype(auto) CheckedItem(TList& list, size_t index)
{
    if (index >= list.size())
        throw EListError("List index ({}) out of bounds", index);
    return list[index];
}

} // namespace tarn
