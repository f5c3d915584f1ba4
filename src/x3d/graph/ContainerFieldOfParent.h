#pragma once

#include <string_view>

namespace tarn {

class TX3DNode;

/// For a node that the XML encoding places without a containerField in a field of its own name in the parents that
/// have one, and among the children elsewhere: `field` where `parent` has it, "children" otherwise.
std::string_view FieldOfParentOrChildren(const TX3DNode* parent, std::string_view field);

} // namespace tarn
