#pragma once

#include "base/EnumSet.h"
#include "base/component/Component.h"

#include <optional>
#include <span>
#include <variant>

namespace tarn {

enum class TPropertyKind {
    Integer,
    Boolean,
    Character,
    Enumeration,
    /// A TEnumSet.
    Set,
    /// A std::bitset: its members are numbers.
    NumberSet,
    Float,
    String,
    StringList,
    /// A pointer to another component.
    Reference,
    /// A part of the component, which cannot be replaced.
    SubComponent,
};

/// The coarse kinds that an editor of properties tells apart.
enum class TPropertyType { ptInteger, ptFloat, ptString, ptBoolean, ptInstance, ptEnumeration, ptOther };

enum class TPropertySection { psBasic, psLayout };
using TPropertySections = TEnumSet<TPropertySection>;

/// A property's value. Booleans, characters, enumerations and sets (one bit a member) are held as integers. The
/// pointer owns its component only when that is a wrapper made for the occasion.
using TPropertyValue =
    std::variant<int64_t, double, std::string, std::vector<std::string>, std::shared_ptr<TTarnComponent>>;

/// A pointer for TPropertyValue that owns nothing.
inline std::shared_ptr<TTarnComponent> BorrowComponent(TTarnComponent* component)
{
    return {std::shared_ptr<void>(), component};
}

/// One published property of a component class. Tables of them are written with base/component/Property.h.
struct TPropInfo {
    std::string_view Name;
    TPropertyKind Kind = TPropertyKind::Integer;

    /// Both take a component of the class that publishes the property. Set takes the alternative that Get gives,
    /// checks nothing, and is null for a sub-component.
    std::function<TPropertyValue(TTarnComponent&)> Get;
    void (*Set)(TTarnComponent&, TPropertyValue&&) = nullptr;

    /// A property without a default is always saved; a string's default is the empty one.
    std::optional<TPropertyValue> Default;
    /// Null when the property is always stored.
    bool (*Stored)(const TTarnComponent&) = nullptr;
    TPropertySections Sections;

    /// The identifiers of an enumeration, a Boolean or the members of a set.
    std::span<const std::string_view> EnumNames;
    /// How many members a NumberSet can have.
    size_t NumberSetSize = 0;
    /// The declared class of a reference. A function, since a class may refer to itself.
    const TComponentClass& (*InstanceClass)() = nullptr;

    TPropertyType Type() const;
    bool IsStored(const TTarnComponent& instance) const { return !Stored || Stored(instance); }
};

/// Stores the enumerator of that identifier, ignoring case; raises when there is none.
void PropertySetEnumStr(TTarnComponent& instance, const TPropInfo& property, std::string_view identifier);
std::string_view PropertyGetEnumStr(TTarnComponent& instance, const TPropInfo& property);

/// These raise EInternalError for a property of another type.
int64_t PropertyGetInteger(TTarnComponent& instance, const TPropInfo& property);
void PropertySetInteger(TTarnComponent& instance, const TPropInfo& property, int64_t value);
std::string PropertyGetString(TTarnComponent& instance, const TPropInfo& property);
void PropertySetString(TTarnComponent& instance, const TPropInfo& property, std::string value);

bool PropertyGetBoolean(TTarnComponent& instance, const TPropInfo& property);
void PropertySetBoolean(TTarnComponent& instance, const TPropInfo& property, bool value);
float PropertyGetFloat(TTarnComponent& instance, const TPropInfo& property);
void PropertySetFloat(TTarnComponent& instance, const TPropInfo& property, float value);

/// The component that a reference or a sub-component holds, if any. Keep it no longer than `instance`.
std::shared_ptr<TTarnComponent> PropertyGetInstance(TTarnComponent& instance, const TPropInfo& property);
/// Changes nothing, and returns false, unless the property is a reference and `value` is null or of its class.
bool PropertySetInstance(TTarnComponent& instance, const TPropInfo& property, TTarnComponent* value);

struct TPropertyText {
    std::string Name;
    std::string Value;
};

/// The property as the inspector shows it; nothing for sets and string lists.
std::optional<TPropertyText> PropertyGet(TTarnComponent& instance, const TPropInfo& property);

/// A sub-component that is not a TTarnValueComponent counts as default only with `treatSubComponentAsDefault`.
bool PropertyHasDefaultValue(TTarnComponent& instance, const TPropInfo& property, bool treatSubComponentAsDefault);

} // namespace tarn
