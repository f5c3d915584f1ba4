#pragma once

// What the sources that tools/nodegen writes need.

#include "math/Box.h"
#include "x3d/graph/Node.h"
#include "x3d/graph/NodesManager.h"

#include <algorithm>
#include <array>
#include <cstddef>

// Node classes have no virtual bases, so a member lies at the same distance in every node.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace tarn {

template <class T>
TNodeRef ConstructNode()
{
    return TNodeRef::Adopt(new T);
}

/// The place in a field's word table of the word for `value`; the first word for a value that has none.
template <class TEnum, size_t Count>
int WordIndex(const std::array<TEnum, Count>& values, TEnum value)
{
    return static_cast<int>((std::ranges::find(values, value) - values.begin()) % Count);
}

} // namespace tarn
