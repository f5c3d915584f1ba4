#include "x3d/io/ReaderNames.h"

#include <algorithm>

namespace tarn {

bool TX3DReaderNames::IsLeftOut(const TX3DNode& node, std::string_view member) const
{
    return std::ranges::any_of(FLeftOut,
                               [&](const auto& leftOut) { return leftOut.first == &node && leftOut.second == member; });
}

bool TX3DReaderNames::IsLeftOut(std::string_view nodeName, std::string_view member) const
{
    if (FLeftOut.empty())
        return false;
    const TX3DNode* node = Bound(nodeName).Node;
    return node && IsLeftOut(*node, member);
}

} // namespace tarn
