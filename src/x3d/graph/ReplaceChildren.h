#pragma once

// A live scene must be told before and after these change its graph.

#include "base/text/Strings.h"
#include "x3d/graph/Node.h"

namespace tarn {

/// Answers the child itself to keep it, another node to put in its place, or null to remove it.
using TChildReplacer = TFunctionRef<TNodeRef(TX3DNode& parent, TX3DNode& child)>;

/// Offers every child at any depth, in each place that holds it; the children of a shared node are offered once,
/// however many paths lead to it. A replacement is not entered. Returns the number of changes.
size_t EnumerateReplaceChildren(TX3DNode& root, TChildReplacer replace);

/// The pattern may have "*" and "?". Returns the number of removals.
size_t RemoveChildrenWithMatchingName(TX3DNode& root, std::string_view wildcard, TCase letterCase);

} // namespace tarn
