#include "base/component/JsonWriter.h"

#include "base/Log.h"
#include "base/component/PropertyJson.h"
#include "base/json/Json.h"

namespace tarn {
namespace {

/// A level of components is a list and an object, and the parser must be able to read them back.
constexpr int MaxComponentDepth = TJson::MaxDepth / 2 - 1;

bool IsWritten(TTarnComponent& component, const TPropInfo& property, bool isPart)
{
    if (property.Name == "Name")
        return !isPart && !component.IsSubComponent();

    // An empty list of lines is written too, since a new component may begin with some.
    return property.IsStored(component) &&
           (property.Kind == TPropertyKind::StringList || !PropertyHasDefaultValue(component, property, false));
}

} // namespace

TJsonItemObject TTarnJsonWriter::Write(TTarnComponent& component)
{
    return TTarnJsonWriter(0).WriteNested(component, false);
}

TJsonItemObject TTarnJsonWriter::WriteNested(TTarnComponent& component, bool isPart) const
{
    if (FDepth >= MaxComponentDepth)
        throw EComponentError("Cannot write the component \"{}\": it is nested too deeply, or inside itself",
                              component.Name());

    TTarnJsonWriter nested(FDepth + 1);
    nested.WriteMembers(component, isPart);
    return std::move(nested.FObject);
}

void TTarnJsonWriter::WriteMembers(TTarnComponent& component, bool isPart)
{
    FObject.Add("$$ClassName", component.ClassName());
    for (const TPropInfo& property : component.Class().Properties())
        if (IsWritten(component, property, isPart))
            FObject.Add(property.Name, WriteProperty(component, property));
    component.CustomSerialization(*this);
}

TJsonItem TTarnJsonWriter::WriteProperty(TTarnComponent& component, const TPropInfo& property) const
{
    if (property.Type() != TPropertyType::ptInstance)
        return PropertyValueToJson(property, property.Get(component));

    const std::shared_ptr<TTarnComponent> held = PropertyGetInstance(component, property);
    if (property.Kind == TPropertyKind::SubComponent || held->IsSubComponent())
        return WriteNested(*held, true);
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
        FObject.Add(key, WriteNested(value, false));
}

void TTarnJsonWriter::ReadWriteList(std::string_view key, const TComponentClass&,
                                    std::span<TTarnComponent* const> items, const TListAddEvent&,
                                    const TListClearEvent&)
{
    if (items.empty())
        return;

    TJsonItemArray& list = FObject.AddArray(FormatDot("${}", key));
    for (TTarnComponent* item : items)
        list.push_back(WriteNested(*item, false));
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
