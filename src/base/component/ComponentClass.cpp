#include "base/component/ComponentClass.h"

#include "base/TypeName.h"
#include "base/text/Strings.h"

#include <algorithm>

namespace tarn {
namespace {

/// Where the property of that name is, or would be, in a sorted list.
auto PlaceOf(auto& properties, std::string_view name)
{
    return std::partition_point(properties.begin(), properties.end(),
                                [&](const TPropInfo& property) { return CompareText(property.Name, name) < 0; });
}

} // namespace

TComponentClass::TComponentClass(const std::type_info& type, const TComponentClass* parent, TFactory factory,
                                 std::initializer_list<TPropInfo> ownProperties)
    : FName(TypeName(type)), FParent(parent), FFactory(factory)
{
    // Every class is described as the program starts, so the inherited list and the own one are merged, not inserted
    // into one by one. A property replaces one of the same name that it inherits or that comes before it.
    std::vector<const TPropInfo*> own;
    own.reserve(ownProperties.size());
    for (const TPropInfo& property : ownProperties)
        own.push_back(&property);
    std::ranges::stable_sort(own,
                             [](const TPropInfo* a, const TPropInfo* b) { return CompareText(a->Name, b->Name) < 0; });

    const std::span<const TPropInfo> inherited = parent ? std::span(parent->FProperties) : std::span<const TPropInfo>();
    FProperties.reserve(inherited.size() + own.size());
    auto next = inherited.begin();
    for (size_t i = 0; i < own.size(); ++i) {
        const TPropInfo& property = *own[i];
        if (i + 1 < own.size() && SameText(property.Name, own[i + 1]->Name))
            continue;
        for (; next != inherited.end() && CompareText(next->Name, property.Name) < 0; ++next)
            FProperties.push_back(*next);
        if (next != inherited.end() && SameText(next->Name, property.Name))
            ++next;
        FProperties.push_back(property);
    }
    FProperties.insert(FProperties.end(), next, inherited.end());
}

TComponentClass::~TComponentClass() = default;

bool TComponentClass::InheritsFrom(const TComponentClass& ancestor) const
{
    return this == &ancestor || (FParent && FParent->InheritsFrom(ancestor));
}

std::unique_ptr<TTarnComponent> TComponentClass::Create() const
{
    if (!FFactory)
        throw EComponentError("Cannot create an instance of the abstract class {}", FName);
    return FFactory();
}

const TPropInfo* TComponentClass::FindProperty(std::string_view name) const
{
    const auto place = PlaceOf(FProperties, name);
    return place != FProperties.end() && SameText(place->Name, name) ? &*place : nullptr;
}

} // namespace tarn
