#include "x3d/io/ReaderNames.h"

#include "x3d/graph/UnknownNode.h"

#include <algorithm>

namespace tarn {

bool TX3DReaderNames::IsLeftOut(const TX3DNode& node, std::string_view member) const
{
    return std::ranges::any_of(FLeftOut,
                               [&](const auto& leftOut) { return leftOut.first == &node && leftOut.second == member; });
}

bool TX3DReaderNames::IsLeftOut(std::string_view nodeName, std::string_view member) const
{
    // A node of this file whose type is not known is left out whole, with its routes; one that the file imports stays
    // in the file that has it, and the route to it is kept.
    if (const TX3DNode* own = Nodes.Bound(nodeName).Node; own && own->Is<TX3DUnknownNode>())
        return true;
    if (FLeftOut.empty())
        return false;
    const TX3DNode* node = Bound(nodeName).Node;
    return node && IsLeftOut(*node, member);
}

} // namespace tarn
