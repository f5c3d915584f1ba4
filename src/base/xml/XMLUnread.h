#pragma once

#include "base/xml/XMLDocument.h"

#include <span>
#include <string_view>
#include <vector>

namespace tarn {

/// An element or an attribute of a document that no reader looked at, and how often its name stands there unread.
struct TXMLUnread {
    /// The tag of the element, or of the element that holds the attribute.
    std::string_view Element;
    /// Empty for an element.
    std::string_view Attribute;
    size_t Count = 0;

    bool operator==(const TXMLUnread&) const = default;
};

/// What the readers of a document that was read have not looked at (see TDOMNode), one item for each name, in the
/// order in which they first stand. An element that was not read stands for all that it holds. `known` names what
/// the format's reader knows and leaves, as it means nothing to a picture: "contributor" an element, with all that it
/// holds, "technique[profile]" an element of that tag that has that attribute, "@name" an attribute of any element,
/// "map@name" an attribute of one; a name that ends in "*" is the start of names. Namespace declarations are never
/// content.
std::vector<TXMLUnread> UnreadContent(const TXMLDocument& document, std::span<const std::string_view> known = {});

/// Says each item of UnreadContent once, as a warning of `category`: "<skew> is not read", "Attribute \"a\" of <e>
/// is not read (3 times)".
void WarnOfUnreadContent(const TXMLDocument& document, std::string_view category,
                         std::span<const std::string_view> known = {});

/// While it lives, what is asked of the document that holds `node` marks nothing as read: for walks over a whole
/// document, such as one that gathers ids, which take nothing for the picture.
class TXMLUncountedReads {
public:
    explicit TXMLUncountedReads(TDOMNode node);
    TXMLUncountedReads(const TXMLUncountedReads&) = delete;
    TXMLUncountedReads& operator=(const TXMLUncountedReads&) = delete;
    ~TXMLUncountedReads();

private:
    TXMLReadMarks& FMarks;
};

} // namespace tarn
