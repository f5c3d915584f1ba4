#pragma once

#include "base/Errors.h"

#include <optional>
#include <string>
#include <string_view>

namespace pugi {
struct xml_attribute_struct;
struct xml_node_struct;
} // namespace pugi

namespace tarn {

class TDOMElement;
class TXMLNodeIterator;

/// A change that the tree of a document does not allow.
struct EDOMError : EError {
    using EError::EError;
};

struct EDOMHierarchyRequest : EDOMError {
    using EDOMError::EDOMError;
    static constexpr int Code = 3;
};

struct EDOMNotFound : EDOMError {
    using EDOMError::EDOMError;
    static constexpr int Code = 8;
};

/// The values are the standard DOM codes.
enum class TDOMNodeType { Element = 1, Text = 3, CDATASection = 4, ProcessingInstruction = 7, Comment = 8 };

/// A node of a TXMLDocument. It is a handle of one pointer, passed by value and never null. It is valid as long as
/// its document, and so is every view that it returns, unless that very text is changed.
class TDOMNode {
public:
    explicit TDOMNode(pugi::xml_node_struct* node) : FNode(node) {}

    bool operator==(const TDOMNode&) const = default;

    TDOMNodeType NodeType() const;
    /// The tag of an element, the target of a processing instruction, or "#text", "#cdata-section" or "#comment".
    std::string_view NodeName() const;

    /// The text of the node itself; an element has none.
    std::string_view NodeValue() const;
    /// The NodeValue; of an element, its text and CDATA children joined.
    std::string TextContent() const;
    /// In an element, the text takes the place of all children.
    void SetTextContent(std::string_view text) const;

    std::optional<TDOMElement> AsElement() const;

    /// None for the root element and for a node that is attached nowhere.
    std::optional<TDOMElement> ParentNode() const;
    std::optional<TDOMNode> FirstChild() const;
    /// The first child that has exactly this NodeName.
    std::optional<TDOMNode> FindNode(std::string_view name) const;
    /// Children of every kind. White space between tags makes no node.
    TXMLNodeIterator ChildNodes() const;

    pugi::xml_node_struct* InternalNode() const { return FNode; }

private:
    pugi::xml_node_struct* FNode;
};

} // namespace tarn
