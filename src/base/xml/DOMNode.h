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
class TXMLReadMarks;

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

/// A node of a TXMLDocument. It is a handle of two pointers, the node and the read marks of its document, passed by
/// value and never null. It is valid as long as its document, and so is every view that it returns, unless that very
/// text is changed.
///
/// What a reader asks of a node marks it as read (see TXMLReadMarks): an element is read once it is found by its tag,
/// or its attributes, text or children are asked for; an attribute once it is asked for by name or met by
/// `Attributes()`. Its tag, and being met among all the children of its parent, mark nothing, so that an element
/// whose tag no reader expects stays unread.
class TDOMNode {
public:
    TDOMNode(pugi::xml_node_struct* node, TXMLReadMarks* marks) : FNode(node), FMarks(marks) {}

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
    TXMLReadMarks& InternalMarks() const { return *FMarks; }

    /// Notes that a reader has looked at the element; what asks for its content does so itself.
    void MarkRead() const;

private:
    pugi::xml_node_struct* FNode;
    TXMLReadMarks* FMarks;
};

} // namespace tarn
