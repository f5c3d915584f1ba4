#include "base/xml/XMLIterators.h"

#include "base/xml/DOMElement.h"
#include "base/xml/PugiTree.h"

namespace tarn {
namespace {

/// The first of `node` and the siblings after it that has the type and, unless it is empty, the name.
pugi::xml_node_struct* FirstFrom(pugi::xml_node node, pugi::xml_node_type type, std::string_view name = {})
{
    while (node && !(node.type() == type && (name.empty() || node.name() == name)))
        node = node.next_sibling();
    return node.internal_object();
}

} // namespace

TXMLNodeIterator::TXMLNodeIterator(TDOMNode parent)
{
    FAt = Unwrap(parent).first_child().internal_object();
}

void TXMLNodeIterator::operator++()
{
    FAt = pugi::xml_node(FAt).next_sibling().internal_object();
}

TXMLElementIterator::TXMLElementIterator(TDOMNode parent, std::string_view tagName) : FTagName(tagName)
{
    FAt = FirstFrom(Unwrap(parent).first_child(), pugi::node_element, FTagName);
}

TDOMElement TXMLElementIterator::operator*() const
{
    return TDOMElement(FAt);
}

void TXMLElementIterator::operator++()
{
    FAt = FirstFrom(pugi::xml_node(FAt).next_sibling(), pugi::node_element, FTagName);
}

TXMLCDataIterator::TXMLCDataIterator(TDOMNode parent)
{
    FAt = FirstFrom(Unwrap(parent).first_child(), pugi::node_cdata);
}

void TXMLCDataIterator::operator++()
{
    FAt = FirstFrom(pugi::xml_node(FAt).next_sibling(), pugi::node_cdata);
}

TXMLAttributeIterator::TXMLAttributeIterator(TDOMNode element)
{
    FAt = Unwrap(element).first_attribute().internal_object();
}

TDOMAttr TXMLAttributeIterator::operator*() const
{
    const pugi::xml_attribute attribute(FAt);
    return {attribute.name(), attribute.value()};
}

void TXMLAttributeIterator::operator++()
{
    FAt = pugi::xml_attribute(FAt).next_attribute().internal_object();
}

} // namespace tarn
