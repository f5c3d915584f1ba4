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
    // Room for the inherited properties and the own ones at once, since every class is described as the program starts.
    FProperties.reserve((parent ? parent->FProperties.size() : 0) + ownProperties.size());
    if (parent)
        FProperties = parent->FProperties;

    for (const TPropInfo& property : ownProperties) {
        const auto place = PlaceOf(FProperties, property.Name);
        if (place != FProperties.end() && SameText(place->Name, property.Name))
            *place = property;
        else
            FProperties.insert(place, property);
    }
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
