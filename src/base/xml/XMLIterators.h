#pragma once

#include "base/xml/DOMNode.h"

namespace tarn {

/// Makes an iterator, which stands at `FAt` and is over when that is null, its own range in a for loop.
template <class TIterator, class TItem>
class TXMLIteratorBase {
public:
    TIterator begin() const { return static_cast<const TIterator&>(*this); }
    std::nullptr_t end() const { return nullptr; }
    bool operator==(std::nullptr_t) const { return IsEmpty(); }

    bool IsEmpty() const { return FAt == nullptr; }

    /// Walks over all the items that are left.
    size_t Count() const
    {
        size_t count = 0;
        for (TIterator at = begin(); !at.IsEmpty(); ++at)
            ++count;
        return count;
    }

protected:
    TItem* FAt = nullptr;
    TXMLReadMarks* FMarks = nullptr;
};

/// Asking for the children of an element marks it as read (see TDOMNode).
class TXMLNodeIterator : public TXMLIteratorBase<TXMLNodeIterator, pugi::xml_node_struct> {
public:
    explicit TXMLNodeIterator(TDOMNode parent);

    TDOMNode operator*() const { return TDOMNode(FAt, FMarks); }
    void operator++();
};

/// Those that are found by their tag are marked as read as the iterator reaches them; the others are not.
class TXMLElementIterator : public TXMLIteratorBase<TXMLElementIterator, pugi::xml_node_struct> {
public:
    /// An empty `tagName` lets every element through.
    TXMLElementIterator(TDOMNode parent, std::string_view tagName);

    TDOMElement operator*() const;
    void operator++();

private:
    std::string_view FTagName;
};

class TXMLCDataIterator : public TXMLIteratorBase<TXMLCDataIterator, pugi::xml_node_struct> {
public:
    explicit TXMLCDataIterator(TDOMNode parent);

    std::string_view operator*() const { return TDOMNode(FAt, FMarks).NodeValue(); }
    void operator++();
};

struct TDOMAttr {
    std::string_view Name;
    std::string_view Value;
};

/// Each attribute that it gives is marked as read.
class TXMLAttributeIterator : public TXMLIteratorBase<TXMLAttributeIterator, pugi::xml_attribute_struct> {
public:
    explicit TXMLAttributeIterator(TDOMNode element);

    TDOMAttr operator*() const;
    void operator++();
};

} // namespace tarn
