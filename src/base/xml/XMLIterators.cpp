#include "base/xml/XMLIterators.h"

#include "base/xml/DOMElement.h"
#include "base/xml/PugiTree.h"
#include "base/xml/XMLReadMarks.h"

namespace tarn {
namespace {

/// The first of `node` and the siblings after it that has the type and, unless it is empty, the name, which is then
/// marked as read.
pugi::xml_node_struct* FirstFrom(pugi::xml_node node, pugi::xml_node_type type, std::string_view name = {},
                                 TXMLReadMarks* marks = nullptr)
{
    while (node && !(node.type() == type && (name.empty() || node.name() == name)))
        node = node.next_sibling();
    if (node && marks && !name.empty())
        marks->Mark(node.name());
    return node.internal_object();
}

} // namespace

TXMLNodeIterator::TXMLNodeIterator(TDOMNode parent)
{
    parent.MarkRead();
    FMarks = &parent.InternalMarks();
    FAt = Unwrap(parent).first_child().internal_object();
}

void TXMLNodeIterator::operator++()
{
    FAt = pugi::xml_node(FAt).next_sibling().internal_object();
}

TXMLElementIterator::TXMLElementIterator(TDOMNode parent, std::string_view tagName) : FTagName(tagName)
{
    parent.MarkRead();
    FMarks = &parent.InternalMarks();
    FAt = FirstFrom(Unwrap(parent).first_child(), pugi::node_element, FTagName, FMarks);
}

TDOMElement TXMLElementIterator::operator*() const
{
    return TDOMElement(FAt, FMarks);
}

void TXMLElementIterator::operator++()
{
    FAt = FirstFrom(pugi::xml_node(FAt).next_sibling(), pugi::node_element, FTagName, FMarks);
}

TXMLCDataIterator::TXMLCDataIterator(TDOMNode parent)
{
    parent.MarkRead();
    FMarks = &parent.InternalMarks();
    FAt = FirstFrom(Unwrap(parent).first_child(), pugi::node_cdata);
}

void TXMLCDataIterator::operator++()
{
    FAt = FirstFrom(pugi::xml_node(FAt).next_sibling(), pugi::node_cdata);
}

TXMLAttributeIterator::TXMLAttributeIterator(TDOMNode element)
{
    element.MarkRead();
    FMarks = &element.InternalMarks();
    FAt = Unwrap(element).first_attribute().internal_object();
}

TDOMAttr TXMLAttributeIterator::operator*() const
{
    const pugi::xml_attribute attribute(FAt);
    FMarks->Mark(attribute.name());
    return {attribute.name(), attribute.value()};
}

void TXMLAttributeIterator::operator++()
{
    FAt = pugi::xml_attribute(FAt).next_attribute().internal_object();
}

} // namespace tarn
