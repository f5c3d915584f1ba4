#include "x3d/graph/UnknownNode.h"

namespace tarn {

TNodePtr<TX3DUnknownNode> TX3DUnknownNode::CreateUnknown(std::string_view name, std::string_view baseUrl,
                                                         std::string_view typeName)
{
    auto node = NewNode<TX3DUnknownNode>(typeName);
    node->SetX3DName(name);
    node->SetBaseUrl(baseUrl);
    return node;
}

} // namespace tarn
