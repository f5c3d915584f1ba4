#include "base/component/JsonWriter.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/component/PropertyJson.h"
#include "base/json/Json.h"

#include <memory>
#include <unordered_map>

namespace tarn {
namespace {

/// A level of components is a list and an object, and the parser must be able to read them back.
constexpr int MaxComponentDepth = TJson::MaxDepth / 2 - 1;

/// With `pattern`, the same part of a new component: its owner may have made it other than its class's defaults,
/// and what the part holds is worth writing only where it differs from that.
bool IsWritten(TTarnComponent& component, const TPropInfo& property, bool isPart, TTarnComponent* pattern)
{
    if (property.Name == "Name")
        return !isPart && !component.IsSubComponent();
    if (!property.IsStored(component))
        return false;
    if (pattern && property.Type() != TPropertyType::ptInstance)
        return property.Get(component) != property.Get(*pattern);

    // An empty list of lines is written too, since a new component may begin with some.
    return property.Kind == TPropertyKind::StringList || !PropertyHasDefaultValue(component, property, false);
}

/// A new component of the class, never changed, or null when the class cannot be made.
TTarnComponent* Pristine(const TComponentClass& componentClass)
{
    static auto& made = Immortal<std::unordered_map<const TComponentClass*, std::unique_ptr<TTarnComponent>>>();
    auto [place, isNew] = made.try_emplace(&componentClass);
    if (isNew && componentClass.CanCreate())
        place->second = componentClass.Create();
    return place->second.get();
}

/// The part of `pattern` that the property holds, when it is a plain component rather than a value.
std::shared_ptr<TTarnComponent> PatternPart(TTarnComponent* pattern, const TPropInfo& property)
{
    if (!pattern)
        return nullptr;
    std::shared_ptr<TTarnComponent> part = PropertyGetInstance(*pattern, property);
    if (dynamic_cast<TTarnValueComponent*>(part.get()))
        return nullptr;
    return part;
}

} // namespace

TJsonItemObject TTarnJsonWriter::Write(TTarnComponent& component)
{
    return TTarnJsonWriter(0).WriteNested(component, false, nullptr);
}

TJsonItemObject TTarnJsonWriter::WriteNested(TTarnComponent& component, bool isPart, TTarnComponent* pattern) const
{
    if (FDepth >= MaxComponentDepth)
        throw EComponentError("Cannot write the component \"{}\": it is nested too deeply, or inside itself",
                              component.Name());

    TTarnJsonWriter nested(FDepth + 1);
    nested.WriteMembers(component, isPart, pattern);
    return std::move(nested.FObject);
}

void TTarnJsonWriter::WriteMembers(TTarnComponent& component, bool isPart, TTarnComponent* pattern)
{
    FObject.Add("$$ClassName", component.ClassName());
    for (const TPropInfo& property : component.Class().Properties())
        if (IsWritten(component, property, isPart, pattern))
            FObject.Add(property.Name, WriteProperty(component, property, pattern));
    component.CustomSerialization(*this);
}

TJsonItem TTarnJsonWriter::WriteProperty(TTarnComponent& component, const TPropInfo& property,
                                         TTarnComponent* pattern) const
{
    if (property.Type() != TPropertyType::ptInstance)
        return PropertyValueToJson(property, property.Get(component));

    const std::shared_ptr<TTarnComponent> held = PropertyGetInstance(component, property);
    if (property.Kind == TPropertyKind::SubComponent || held->IsSubComponent()) {
        TTarnComponent* owner = pattern ? pattern : Pristine(component.Class());
        const std::shared_ptr<TTarnComponent> part =
            owner && &component.Class() == &owner->Class() ? PatternPart(owner, property) : nullptr;
        return WriteNested(*held, true, part.get());
    }
    return held->Name();
}

void TTarnJsonWriter::WriteValue(std::string_view key, TJsonItem value, bool isStored)
{
    if (isStored)
        FObject.Add(key, std::move(value));
}

void TTarnJsonWriter::ReadWriteInteger(std::string_view key, int& value, bool isStored)
{
    WriteValue(key, value, isStored);
}

void TTarnJsonWriter::ReadWriteBoolean(std::string_view key, bool& value, bool isStored)
{
    WriteValue(key, value, isStored);
}

void TTarnJsonWriter::ReadWriteString(std::string_view key, std::string& value, bool isStored)
{
    WriteValue(key, value, isStored);
}

void TTarnJsonWriter::ReadWriteSingle(std::string_view key, float& value, bool isStored)
{
    WriteValue(key, value, isStored);
}

void TTarnJsonWriter::ReadWriteSubComponent(std::string_view key, TTarnComponent& value, bool isStored)
{
    if (isStored)
        FObject.Add(key, WriteNested(value, false, nullptr));
}

void TTarnJsonWriter::ReadWriteList(std::string_view key, const TComponentClass&,
                                    std::span<TTarnComponent* const> items, const TListAddEvent&,
                                    const TListClearEvent&)
{
    if (items.empty())
        return;

    TJsonItemArray& list = FObject.AddArray(FormatDot("${}", key));
    for (TTarnComponent* item : items)
        list.push_back(WriteNested(*item, false, nullptr));
}

bool TTarnJsonWriter::InternalHasNonEmptySet(std::string_view key)
{
    const TJsonItemArray* members = FObject.FindArray(key);
    if (!members || members->empty())
        return false;

    WritelnWarning("InternalHasNonEmptySet is only used for \"Spatial\" backward compatibility now, and at writing the "
                   "\"Spatial\" should never be present.");
    return true;
}

} // namespace tarn
