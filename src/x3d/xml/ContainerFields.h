#pragma once

#include "x3d/Version.h"
#include "x3d/graph/NodePtr.h"

#include <optional>
#include <string_view>

namespace tarn {

/// Puts the node of a child element into the field of `parent` that its containerField attribute names, or else into
/// the one that is usual for it. When there is no such field, it warns. A child that `encloses` the parent, as a USE of
/// a node that is still being read, is referred to weakly.
void PlaceChild(TX3DNode& parent, const TNodeRef& child, std::optional<std::string_view> containerField, int position,
                const TX3DVersion& version, bool encloses = false);

} // namespace tarn
