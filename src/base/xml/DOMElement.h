#pragma once

#include "base/xml/DOMNode.h"
#include "base/xml/XMLIterators.h"

#include <cstdint>

namespace tarn {

struct EDOMAttributeMissing : EError {
    using EError::EError;
};

struct EDOMChildElementError : EError {
    using EError::EError;
};

/// "true" or "false", in any case.
std::optional<bool> TryStrToBoolean(std::string_view text);

/// A number or a Boolean as the text of an attribute.
template <class T>
std::string XMLValueToStr(T value) requires std::is_arithmetic_v<T>
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? "True" : "False";
    else
        return FormatDot("{}", value);
}

/// An element of a TXMLDocument; a handle, like every TDOMNode. Names are compared exactly.
///
/// Attributes are read in three ways, which differ in what a missing one gives: TryAttributeX gives none, AttributeX
/// raises EDOMAttributeMissing, AttributeXDef gives the default. Text that is not a number raises EConvertError in
/// all three; a Boolean that is neither "true" nor "false", in any case, counts as missing.
class TDOMElement : public TDOMNode {
public:
    using TDOMNode::TDOMNode;

    std::string_view TagName() const { return NodeName(); }

    /// In the order of the file: `for (const auto [name, value] : element.Attributes())`.
    TXMLAttributeIterator Attributes() const { return TXMLAttributeIterator(*this); }
    bool HasAttribute(std::string_view name) const;

    std::optional<std::string_view> TryAttributeString(std::string_view name) const;
    /// The text as a URL, resolved against `baseUrl`.
    std::optional<std::string> TryAttributeUrl(std::string_view name, std::string_view baseUrl) const;
    /// The low 32 bits of a 64-bit integer, so -1 is the highest value.
    std::optional<uint32_t> TryAttributeCardinal(std::string_view name) const;
    std::optional<int32_t> TryAttributeInteger(std::string_view name) const;
    std::optional<uint64_t> TryAttributeQWord(std::string_view name) const;
    std::optional<float> TryAttributeSingle(std::string_view name) const;
    std::optional<double> TryAttributeFloat(std::string_view name) const;
    std::optional<bool> TryAttributeBoolean(std::string_view name) const;

    std::string_view AttributeString(std::string_view name) const;
    std::string AttributeUrl(std::string_view name, std::string_view baseUrl) const;
    uint32_t AttributeCardinal(std::string_view name) const;
    int32_t AttributeInteger(std::string_view name) const;
    uint64_t AttributeQWord(std::string_view name) const;
    bool AttributeBoolean(std::string_view name) const;

    std::string_view AttributeStringDef(std::string_view name, std::string_view fallback = {}) const;
    uint32_t AttributeCardinalDef(std::string_view name, uint32_t fallback) const;
    int32_t AttributeIntegerDef(std::string_view name, int32_t fallback) const;
    float AttributeSingleDef(std::string_view name, float fallback) const;
    bool AttributeBooleanDef(std::string_view name, bool fallback) const;

    /// Replaces the value of the attribute, or adds it as the last.
    void AttributeSet(std::string_view name, std::string_view value) const;

    template <class T>
    void AttributeSet(std::string_view name, T value) const requires std::is_arithmetic_v<T>
    {
        AttributeSet(name, XMLValueToStr(value));
    }

    /// Returns whether there was one.
    bool RemoveAttribute(std::string_view name) const;

    /// The child elements, all or those of one tag: `for (const TDOMElement node : element.ChildrenIterator("node"))`.
    /// The text of `tagName` must outlive the loop.
    TXMLElementIterator ChildrenIterator(std::string_view tagName = {}) const { return {*this, tagName}; }

    /// The only child element with that tag. Raises EDOMChildElementError when there is none, or more than one.
    TDOMElement Child(std::string_view tagName) const;
    /// The same for an optional child. When there are several, it warns and gives none.
    std::optional<TDOMElement> TryChild(std::string_view tagName) const;

    /// The text of an element that may hold only text; comments and CDATA sections are skipped, and a child element
    /// raises. Nothing is copied unless the text is in several pieces: then they are joined in the document's memory.
    std::string_view TextData() const;

    /// The texts of the CDATA sections that stand directly in the element.
    TXMLCDataIterator CDataSections() const { return TXMLCDataIterator(*this); }

    /// Marks the element and all that it holds as read: for content that a reader tells of itself, such as a node of a
    /// type that it does not know.
    void MarkAllRead() const;

    /// Adds a new element as the last child.
    TDOMElement CreateChild(std::string_view tagName) const;
    /// Moves a node of the same document here, as the last child. Raises EDOMHierarchyRequest.
    void AppendChild(TDOMNode child) const;
    /// The child stays valid, attached nowhere. Raises EDOMNotFound when it is not a child of this element.
    void RemoveChild(TDOMNode child) const;
};

} // namespace tarn
