#include "base/Log.h"
#include "base/json/JsonItem.h"
#include "base/text/Format.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarn {
namespace {

/// Where an object stands, to name it only when a member of it is said; each place lives on the stack of the walk.
struct TPlace {
    const TPlace* Parent = nullptr;
    /// The member of the parent that holds it; empty for an item of an array.
    std::string_view Key;
    std::string_view Kind;

    std::string Name() const
    {
        if (!Kind.empty())
            return std::string(Kind);
        if (!Parent)
            return "the document";
        if (Key.empty())
            return FormatDot("an item of {}", Parent->Name());
        return FormatDot("\"{}\" of {}", Key, Parent->Name());
    }
};

class TUntakenMembers {
public:
    void Walk(const TJsonItem& item, const TPlace& place)
    {
        if (item.IsArray()) {
            const TPlace itemPlace{&place, {}, {}};
            for (const TJsonItem& element : item.AsArray())
                if (element.IsObject() || element.IsArray())
                    Walk(element, itemPlace);
        } else if (item.IsObject()) {
            const TJsonItemObject& object = item.AsObject();
            TPlace named = place;
            if (!object.Kind().empty())
                named.Kind = object.Kind();
            std::optional<std::string> name;
            // Indexes, as walking the members would take them.
            for (size_t i = 0; i < object.Count(); ++i) {
                const TJsonItemObjectProperty& member = object[i];
                const TJsonTaken taken = object.Taken(i);
                if (taken == TJsonTaken::No) {
                    if (!name)
                        name = named.Name();
                    Add(*name, member.Key);
                } else if (taken == TJsonTaken::Yes && (member.Value.IsObject() || member.Value.IsArray()))
                    Walk(member.Value, TPlace{&named, member.Key, {}});
            }
        }
    }

    void Say(std::string_view category) const
    {
        for (const TItem& item : FItems)
            WritelnWarning(category, "\"{}\" of {} is not read{}", item.Member, item.Owner,
                           item.Count > 1 ? FormatDot(" ({} times)", item.Count) : std::string());
    }

private:
    struct TItem {
        std::string Owner;
        std::string Member;
        size_t Count = 0;
    };

    void Add(const std::string& owner, std::string_view member)
    {
        std::string key = std::to_string(owner.size());
        key += ':';
        key += owner;
        key += member;
        const auto [found, added] = FIndex.try_emplace(std::move(key), FItems.size());
        if (added)
            FItems.push_back({owner, std::string(member), 1});
        else
            ++FItems[found->second].Count;
    }

    /// In the order in which each first stands.
    std::vector<TItem> FItems;
    /// Into FItems, by owner and member.
    std::unordered_map<std::string, size_t> FIndex;
};

} // namespace

void WarnOfUntakenMembers(std::string_view category, const TJsonItem& root, std::string_view rootKind)
{
    TUntakenMembers untaken;
    untaken.Walk(root, TPlace{nullptr, {}, rootKind});
    untaken.Say(category);
}

} // namespace tarn
