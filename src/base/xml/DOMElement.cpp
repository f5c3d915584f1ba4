#include "base/xml/DOMElement.h"

#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/xml/PugiTree.h"
#include "base/xml/XMLReadMarks.h"

#include <vector>

namespace tarn {
namespace {

pugi::xml_attribute FindAttribute(TDOMElement element, std::string_view name)
{
    pugi::xml_attribute attribute = Unwrap(element).first_attribute();
    while (attribute && attribute.name() != name)
        attribute = attribute.next_attribute();
    return attribute;
}

/// The attribute that a reader asks for, which marks it and its element as read.
pugi::xml_attribute ReadAttribute(TDOMElement element, std::string_view name)
{
    element.MarkRead();
    const pugi::xml_attribute attribute = FindAttribute(element, name);
    if (attribute)
        element.InternalMarks().Mark(attribute.name());
    return attribute;
}

template <class T, class TConvert>
std::optional<T> Converted(TDOMElement element, std::string_view name, TConvert convert)
{
    const std::optional<std::string_view> text = element.TryAttributeString(name);
    if (!text)
        return std::nullopt;
    try {
        return static_cast<T>(convert(*text));
    } catch (EConvertError& error) {
        // The value alone does not tell where it stands in the file.
        error.SetMessage(FormatDot("Invalid value of attribute \"{}\" on element \"{}\": {}", name, element.TagName(),
                                   error.Message()));
        throw;
    }
}

template <class T>
T Required(std::optional<T> value, std::string_view kind, std::string_view name, TDOMElement element)
{
    if (!value)
        throw EDOMAttributeMissing("Missing required ({}) attribute \"{}\" on element \"{}\"", kind, name,
                                   element.TagName());
    return *std::move(value);
}

} // namespace

bool TDOMElement::HasAttribute(std::string_view name) const
{
    return !ReadAttribute(*this, name).empty();
}

std::optional<std::string_view> TDOMElement::TryAttributeString(std::string_view name) const
{
    if (const pugi::xml_attribute attribute = ReadAttribute(*this, name))
        return attribute.value();
    return std::nullopt;
}

std::optional<uint32_t> TDOMElement::TryAttributeCardinal(std::string_view name) const
{
    return Converted<uint32_t>(*this, name, StrToInt64);
}

std::optional<int32_t> TDOMElement::TryAttributeInteger(std::string_view name) const
{
    return Converted<int32_t>(*this, name, StrToInt);
}

std::optional<uint64_t> TDOMElement::TryAttributeQWord(std::string_view name) const
{
    return Converted<uint64_t>(*this, name, StrToQWord);
}

std::optional<float> TDOMElement::TryAttributeSingle(std::string_view name) const
{
    return Converted<float>(*this, name, StrToFloatDot);
}

std::optional<double> TDOMElement::TryAttributeFloat(std::string_view name) const
{
    return Converted<double>(*this, name, StrToFloatDot);
}

std::optional<bool> TDOMElement::TryAttributeBoolean(std::string_view name) const
{
    return TryStrToBoolean(AttributeStringDef(name));
}

std::string_view TDOMElement::AttributeString(std::string_view name) const
{
    return Required(TryAttributeString(name), "string", name, *this);
}

uint32_t TDOMElement::AttributeCardinal(std::string_view name) const
{
    return Required(TryAttributeCardinal(name), "unsigned integer", name, *this);
}

int32_t TDOMElement::AttributeInteger(std::string_view name) const
{
    return Required(TryAttributeInteger(name), "integer", name, *this);
}

uint64_t TDOMElement::AttributeQWord(std::string_view name) const
{
    return Required(TryAttributeQWord(name), "unsigned 64-bit integer", name, *this);
}

bool TDOMElement::AttributeBoolean(std::string_view name) const
{
    if (const auto value = TryAttributeBoolean(name))
        return *value;
    throw EDOMAttributeMissing(
        "Missing (or has an invalid value) required (boolean) attribute \"{}\" on element \"{}\"", name, TagName());
}

std::string_view TDOMElement::AttributeStringDef(std::string_view name, std::string_view fallback) const
{
    return TryAttributeString(name).value_or(fallback);
}

uint32_t TDOMElement::AttributeCardinalDef(std::string_view name, uint32_t fallback) const
{
    return TryAttributeCardinal(name).value_or(fallback);
}

int32_t TDOMElement::AttributeIntegerDef(std::string_view name, int32_t fallback) const
{
    return TryAttributeInteger(name).value_or(fallback);
}

float TDOMElement::AttributeSingleDef(std::string_view name, float fallback) const
{
    return TryAttributeSingle(name).value_or(fallback);
}

bool TDOMElement::AttributeBooleanDef(std::string_view name, bool fallback) const
{
    return TryAttributeBoolean(name).value_or(fallback);
}

void TDOMElement::AttributeSet(std::string_view name, std::string_view value) const
{
    pugi::xml_attribute attribute = FindAttribute(*this, name);
    if (!attribute)
        attribute = Allocated(Unwrap(*this).append_attribute(std::string(name).c_str()));
    // The copy lets the value be a view of the text that it replaces.
    Allocated(attribute.set_value(std::string(value).c_str()));
}

bool TDOMElement::RemoveAttribute(std::string_view name) const
{
    return Unwrap(*this).remove_attribute(FindAttribute(*this, name));
}

TDOMElement TDOMElement::Child(std::string_view tagName) const
{
    const TXMLElementIterator matches = ChildrenIterator(tagName);
    if (matches.IsEmpty())
        throw EDOMChildElementError("Child \"{}\" not found", tagName);
    if (matches.Count() > 1)
        throw EDOMChildElementError("Child \"{}\" occurs more than once", tagName);
    return *matches;
}

std::optional<TDOMElement> TDOMElement::TryChild(std::string_view tagName) const
{
    const TXMLElementIterator matches = ChildrenIterator(tagName);
    const size_t count = matches.Count();
    if (count > 1)
        WritelnWarning("XML", "Child \"{}\" occurs more than once, ignoring all occurences", tagName);
    return count == 1 ? std::optional(*matches) : std::nullopt;
}

std::string_view TDOMElement::TextData() const
{
    MarkRead();
    std::string_view first;
    std::string joined;
    for (const TDOMNode child : ChildNodes()) {
        if (child.NodeType() == TDOMNodeType::Element)
            throw EError("Child elements not allowed within element <{}>, but found {}", TagName(), child.NodeName());
        if (child.NodeType() != TDOMNodeType::Text)
            continue;

        if (first.empty())
            first = child.NodeValue();
        else
            joined.append(joined.empty() ? first : "").append(child.NodeValue());
    }
    return joined.empty() ? first
                          : AppendCharacterData(DetachedNodes(Unwrap(*this)), pugi::node_pcdata, joined).value();
}

TDOMElement TDOMElement::CreateChild(std::string_view tagName) const
{
    return TDOMElement(Allocated(Unwrap(*this).append_child(std::string(tagName).c_str())).internal_object(),
                       &InternalMarks());
}

void TDOMElement::MarkAllRead() const
{
    TXMLReadMarks& marks = InternalMarks();
    // Without recursion, as the XML may nest deeper than the stack allows.
    std::vector<pugi::xml_node> ahead{Unwrap(*this)};
    while (!ahead.empty()) {
        const pugi::xml_node node = ahead.back();
        ahead.pop_back();
        marks.Mark(node.name());
        for (const pugi::xml_attribute attribute : node.attributes())
            marks.Mark(attribute.name());
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                ahead.push_back(child);
    }
}

void TDOMElement::AppendChild(TDOMNode child) const
{
    if (!Unwrap(*this).append_move(Unwrap(child)))
        throw EDOMHierarchyRequest("EDOMHierarchyRequest in Node.AppendChild");
}

void TDOMElement::RemoveChild(TDOMNode child) const
{
    if (Unwrap(child).parent() != Unwrap(*this))
        throw EDOMNotFound("EDOMNotFound in Node.RemoveChild");
    DetachedNodes(Unwrap(*this)).append_move(Unwrap(child));
}

std::optional<bool> TryStrToBoolean(std::string_view text)
{
    if (SameText(text, "true"))
        return true;
    if (SameText(text, "false"))
        return false;
    return std::nullopt;
}

} // namespace tarn
