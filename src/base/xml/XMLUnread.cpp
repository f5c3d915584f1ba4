#include "base/xml/XMLUnread.h"

#include "base/Log.h"
#include "base/xml/PugiTree.h"
#include "base/xml/XMLReadMarks.h"

#include <algorithm>
#include <map>

namespace tarn {
namespace {

bool NameMatches(std::string_view pattern, std::string_view name)
{
    return pattern.ends_with('*') ? name.starts_with(pattern.substr(0, pattern.size() - 1)) : pattern == name;
}

/// The names that a reader declares, taken apart once, as they are held against every element of the file.
class TKnownNames {
public:
    explicit TKnownNames(std::span<const std::string_view> known)
    {
        for (std::string_view pattern : known) {
            if (const size_t at = pattern.find('@'); at != std::string_view::npos) {
                FAttributes.push_back({pattern.substr(0, at), pattern.substr(at + 1)});
                continue;
            }
            // "tag[attribute]" is an element of the tag that has the attribute.
            std::string attribute;
            if (const size_t open = pattern.find('['); open != std::string_view::npos && pattern.ends_with(']')) {
                attribute = pattern.substr(open + 1, pattern.size() - open - 2);
                pattern = pattern.substr(0, open);
            }
            FElements.push_back({pattern, std::move(attribute)});
        }
    }

    bool IsKnownElement(pugi::xml_node element) const
    {
        for (const auto& [tag, attribute] : FElements)
            if (NameMatches(tag, element.name()) && (attribute.empty() || element.attribute(attribute.c_str())))
                return true;
        return false;
    }

    bool IsKnownAttribute(std::string_view tag, std::string_view name) const
    {
        if (name == "xmlns" || name.starts_with("xmlns:"))
            return true;
        for (const auto& [element, attribute] : FAttributes)
            if ((element.empty() || NameMatches(element, tag)) && NameMatches(attribute, name))
                return true;
        return false;
    }

private:
    std::vector<std::pair<std::string_view, std::string>> FElements;
    std::vector<std::pair<std::string_view, std::string_view>> FAttributes;
};

/// The items in the order in which their names first stand.
class TUnreadList {
public:
    void Add(std::string_view element, std::string_view attribute = {})
    {
        const auto [found, added] = FIndexes.try_emplace({element, attribute}, FItems.size());
        if (added)
            FItems.push_back({element, attribute, 0});
        ++FItems[found->second].Count;
    }

    std::vector<TXMLUnread> Take() { return std::move(FItems); }

private:
    std::vector<TXMLUnread> FItems;
    std::map<std::pair<std::string_view, std::string_view>, size_t> FIndexes;
};

} // namespace

std::vector<TXMLUnread> UnreadContent(const TXMLDocument& document, std::span<const std::string_view> known)
{
    if (!document.HasDocumentElement())
        return {};

    const TDOMElement root = document.DocumentElement();
    const TXMLReadMarks& marks = root.InternalMarks();
    const TKnownNames knownNames(known);
    TUnreadList unread;
    // Without recursion, as the XML may nest deeper than the stack allows; the children go on in reverse, so that
    // they come off in their order.
    std::vector<pugi::xml_node> ahead{Unwrap(root)};
    while (!ahead.empty()) {
        const pugi::xml_node element = ahead.back();
        ahead.pop_back();
        const std::string_view tag = element.name();
        if (!marks.Holds(element.name()) || knownNames.IsKnownElement(element))
            continue;
        if (!marks.IsMarked(element.name())) {
            unread.Add(tag);
            continue;
        }

        for (const pugi::xml_attribute attribute : element.attributes())
            if (marks.Holds(attribute.name()) && !marks.IsMarked(attribute.name()) &&
                !knownNames.IsKnownAttribute(tag, attribute.name()))
                unread.Add(tag, attribute.name());
        const size_t first = ahead.size();
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                ahead.push_back(child);
        std::reverse(ahead.begin() + static_cast<ptrdiff_t>(first), ahead.end());
    }
    return unread.Take();
}

void WarnOfUnreadContent(const TXMLDocument& document, std::string_view category,
                         std::span<const std::string_view> known)
{
    for (const TXMLUnread& item : UnreadContent(document, known)) {
        const std::string times = item.Count > 1 ? FormatDot(" ({} times)", item.Count) : std::string();
        if (item.Attribute.empty())
            WritelnWarning(category, "<{}> is not read{}", item.Element, times);
        else
            WritelnWarning(category, "Attribute \"{}\" of <{}> is not read{}", item.Attribute, item.Element, times);
    }
}

TXMLUncountedReads::TXMLUncountedReads(TDOMNode node) : FMarks(node.InternalMarks())
{
    FMarks.Pause();
}

TXMLUncountedReads::~TXMLUncountedReads()
{
    FMarks.Resume();
}

} // namespace tarn
