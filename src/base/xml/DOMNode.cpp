#include "base/xml/DOMNode.h"

#include "base/xml/DOMElement.h"
#include "base/xml/PugiTree.h"
#include "base/xml/XMLReadMarks.h"

namespace tarn {

TDOMNodeType TDOMNode::NodeType() const
{
    switch (Unwrap(*this).type()) {
    case pugi::node_element: return TDOMNodeType::Element;
    case pugi::node_pcdata: return TDOMNodeType::Text;
    case pugi::node_cdata: return TDOMNodeType::CDATASection;
    case pugi::node_comment: return TDOMNodeType::Comment;
    default: return TDOMNodeType::ProcessingInstruction;
    }
}

std::string_view TDOMNode::NodeName() const
{
    switch (NodeType()) {
    case TDOMNodeType::Text: return "#text";
    case TDOMNodeType::CDATASection: return "#cdata-section";
    case TDOMNodeType::Comment: return "#comment";
    default: return Unwrap(*this).name();
    }
}

std::string_view TDOMNode::NodeValue() const
{
    return Unwrap(*this).value();
}

std::string TDOMNode::TextContent() const
{
    MarkRead();
    std::string text(NodeValue());
    for (const TDOMNode child : ChildNodes())
        if (child.NodeType() == TDOMNodeType::Text || child.NodeType() == TDOMNodeType::CDATASection)
            text += child.NodeValue();
    return text;
}

void TDOMNode::SetTextContent(std::string_view text) const
{
    if (const auto element = AsElement()) {
        while (const auto child = FirstChild())
            element->RemoveChild(*child);
        AppendCharacterData(Unwrap(*this), pugi::node_pcdata, text);
    } else {
        Allocated(Unwrap(*this).set_value(std::string(text).c_str()));
    }
}

std::optional<TDOMElement> TDOMNode::AsElement() const
{
    return NodeType() == TDOMNodeType::Element ? std::optional(TDOMElement(FNode, FMarks)) : std::nullopt;
}

std::optional<TDOMElement> TDOMNode::ParentNode() const
{
    const pugi::xml_node parent = Unwrap(*this).parent();
    if (parent.type() != pugi::node_element || parent == DetachedNodes(parent))
        return std::nullopt;
    return TDOMElement(parent.internal_object(), FMarks);
}

std::optional<TDOMNode> TDOMNode::FirstChild() const
{
    const TXMLNodeIterator children = ChildNodes();
    return children.IsEmpty() ? std::nullopt : std::optional(*children);
}

std::optional<TDOMNode> TDOMNode::FindNode(std::string_view name) const
{
    for (const TDOMNode child : ChildNodes())
        if (child.NodeName() == name) {
            child.MarkRead();
            return child;
        }
    return std::nullopt;
}

TXMLNodeIterator TDOMNode::ChildNodes() const
{
    return TXMLNodeIterator(*this);
}

void TDOMNode::MarkRead() const
{
    if (NodeType() == TDOMNodeType::Element)
        FMarks->Mark(Unwrap(*this).name());
}

} // namespace tarn
