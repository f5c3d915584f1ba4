#include "base/component/JsonWriter.h"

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

/// New components, never changed, one of each class that the writing needed. They live only while one component is
/// written: a component may enter lists of its kind as it is made, and may begin with what globals hold at the time.
class TTarnJsonWriter::TPristines {
public:
    /// Null when the class cannot be made.
    TTarnComponent* Get(const TComponentClass& componentClass)
    {
        auto [place, isNew] = FMade.try_emplace(&componentClass);
        if (isNew && componentClass.CanCreate())
            place->second = componentClass.Create();
        return place->second.get();
    }

private:
    std::unordered_map<const TComponentClass*, std::unique_ptr<TTarnComponent>> FMade;
};

TJsonItemObject TTarnJsonWriter::Write(TTarnComponent& component)
{
    TPristines pristines;
    return TTarnJsonWriter(0, pristines).WriteNested(component, false, nullptr);
}

TJsonItemObject TTarnJsonWriter::WriteNested(TTarnComponent& component, bool isPart, TTarnComponent* pattern) const
{
    if (FDepth >= MaxComponentDepth)
        throw EComponentError("Cannot write the component \"{}\": it is nested too deeply, or inside itself",
                              component.Name());

    TTarnJsonWriter nested(FDepth + 1, FPristines);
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
        // A value is written against its own defaults, and needs no new owner to compare with.
        std::shared_ptr<TTarnComponent> part;
        if (!dynamic_cast<TTarnValueComponent*>(held.get()))
            if (TTarnComponent* owner = pattern ? pattern : FPristines.Get(component.Class());
                owner && &component.Class() == &owner->Class())
                part = PatternPart(owner, property);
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
