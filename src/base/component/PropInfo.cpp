/*
 * Gives typed access to properties whose values travel as a TPropertyValue variant. The getters
 * and setters convert between that variant and plain types, and go through the property's Get and
 * Set functions. PropertyGet builds on them to make display text, while PropertyHasDefaultValue
 * helps decide what is saved.
 */
#include "base/component/PropInfo.h"

#include "base/component/ComponentClass.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/text/Unicode.h"

namespace tarn {
namespace {

// Works for each kind that is held as an integer; for the others std::get throws
// std::bad_variant_access.
int64_t GetOrdinal(TTarnComponent& instance, const TPropInfo& property)
{
    return std::get<int64_t>(property.Get(instance));
}

TPropertyText DescribeInstance(std::string_view propertyName, const TTarnComponent* component)
{
    if (!component)
        return {std::string(propertyName), "nil"};
    // A wrapper stands for a value, so it shows that value in place of a name and class, and a
    // property such as "ColorPersistent" is listed as "Color".
    if (const auto* wrapper = dynamic_cast<const TTarnValueComponent*>(component))
        return {std::string(SuffixRemove("persistent", propertyName, TCase::Ignore)), wrapper->ToString()};
    return {std::string(propertyName), FormatDot("{}: {}", component->Name(), component->ClassName())};
}

} // namespace

TPropertyType TPropInfo::Type() const
{
    switch (Kind) {
    case TPropertyKind::Integer: return TPropertyType::ptInteger;
    case TPropertyKind::Boolean: return TPropertyType::ptBoolean;
    case TPropertyKind::Enumeration: return TPropertyType::ptEnumeration;
    case TPropertyKind::Float: return TPropertyType::ptFloat;
    case TPropertyKind::String: return TPropertyType::ptString;
    case TPropertyKind::Reference:
    case TPropertyKind::SubComponent: return TPropertyType::ptInstance;
    // Characters, both kinds of sets and string lists end up here.
    default: return TPropertyType::ptOther;
    }
}

void PropertySetEnumStr(TTarnComponent& instance, const TPropInfo& property, std::string_view identifier)
{
    // The position in EnumNames is the stored number, so the names must follow the enumerators
    // from 0 without gaps. With the names "Left" and "Right", "right" stores 1.
    const std::optional<size_t> ordinal = ArrayPosText(identifier, property.EnumNames, TCase::Ignore);
    if (!ordinal)
        throw EError("Setting enumerated property \"{}\" to \"{}\" that is not a valid enum value", property.Name,
                     identifier);
    property.Set(instance, static_cast<int64_t>(*ordinal));
}

std::string_view PropertyGetEnumStr(TTarnComponent& instance, const TPropInfo& property)
{
    // The stored number must be an index into EnumNames.
    return property.EnumNames[GetOrdinal(instance, property)];
}

int64_t PropertyGetInteger(TTarnComponent& instance, const TPropInfo& property)
{
    // The kind is tested, not the variant, because Booleans, characters and enumerations are held
    // as int64_t too.
    if (property.Kind != TPropertyKind::Integer)
        throw EInternalError("PropertyGetInteger called for non-integer property \"{}\"", property.Name);
    return GetOrdinal(instance, property);
}

void PropertySetInteger(TTarnComponent& instance, const TPropInfo& property, int64_t value)
{
    if (property.Kind != TPropertyKind::Integer)
        throw EInternalError("PropertySetInteger called for non-integer property \"{}\"", property.Name);
    property.Set(instance, value);
}

std::string PropertyGetString(TTarnComponent& instance, const TPropInfo& property)
{
    if (property.Kind != TPropertyKind::String)
        throw EInternalError("PropertyGetString called for non-string property \"{}\"", property.Name);
    return std::get<std::string>(property.Get(instance));
}

void PropertySetString(TTarnComponent& instance, const TPropInfo& property, std::string value)
{
    if (property.Kind != TPropertyKind::String)
        throw EInternalError("PropertySetString called for non-string property \"{}\"", property.Name);
    property.Set(instance, std::move(value));
}

bool PropertyGetBoolean(TTarnComponent& instance, const TPropInfo& property)
{
    return GetOrdinal(instance, property) != 0;
}

void PropertySetBoolean(TTarnComponent& instance, const TPropInfo& property, bool value)
{
    property.Set(instance, int64_t{value});
}

float PropertyGetFloat(TTarnComponent& instance, const TPropInfo& property)
{
    // Floats travel as double, so reading narrows and writing widens without loss.
    return static_cast<float>(std::get<double>(property.Get(instance)));
}

void PropertySetFloat(TTarnComponent& instance, const TPropInfo& property, float value)
{
    property.Set(instance, double{value});
}

std::shared_ptr<TTarnComponent> PropertyGetInstance(TTarnComponent& instance, const TPropInfo& property)
{
    return std::get<std::shared_ptr<TTarnComponent>>(property.Get(instance));
}

bool PropertySetInstance(TTarnComponent& instance, const TPropInfo& property, TTarnComponent* value)
{
    // Null is accepted for a reference and empties it. A sub-component is turned away here, before
    // its null Set could be called.
    if (property.Kind != TPropertyKind::Reference || (value && !value->Class().InheritsFrom(property.InstanceClass())))
        return false;
    property.Set(instance, BorrowComponent(value));
    return true;
}

std::optional<TPropertyText> PropertyGet(TTarnComponent& instance, const TPropInfo& property)
{
    const auto text = [&](std::string_view value) {
        return TPropertyText{std::string(property.Name), std::string(value)};
    };

    switch (property.Kind) {
    case TPropertyKind::Integer: return text(std::to_string(GetOrdinal(instance, property)));
    case TPropertyKind::Character: return text(UnicodeCharToString(GetOrdinal(instance, property)));
    // Booleans take their text from EnumNames as well, so false shows the first name and true the
    // second.
    case TPropertyKind::Boolean:
    case TPropertyKind::Enumeration: return text(PropertyGetEnumStr(instance, property));
    case TPropertyKind::Float: return text(FloatToStrDot(PropertyGetFloat(instance, property)));
    case TPropertyKind::String: return text(PropertyGetString(instance, property));
    case TPropertyKind::Reference:
    case TPropertyKind::SubComponent:
        // The temporary shared pointer lives until the call returns, which keeps a wrapper made
        // for this occasion alive while it is described.
        return DescribeInstance(property.Name, PropertyGetInstance(instance, property).get());
    default: return std::nullopt;
    }
}

bool PropertyHasDefaultValue(TTarnComponent& instance, const TPropInfo& property, bool treatSubComponentAsDefault)
{
    // Without a default this is false, so the property counts as changed whatever it holds.
    if (property.Type() != TPropertyType::ptInstance)
        return property.Default && property.Get(instance) == *property.Default;

    const std::shared_ptr<TTarnComponent> component = PropertyGetInstance(instance, property);
    if (!component)
        return true;
    if (const auto* wrapper = dynamic_cast<const TTarnValueComponent*>(component.get()))
        return !wrapper->ValueIsStreamed();
    // A reference to an ordinary component is therefore never default, even with the flag set,
    // while a part is default only with it.
    return treatSubComponentAsDefault && (property.Kind == TPropertyKind::SubComponent || component->IsSubComponent());
}

} // namespace tarn
