/*
 * Turns the value of a published property into JSON and back, with the form chosen by the
 * property's kind. Booleans, enumerations and sets all travel as int64_t, an ordinal or a mask of
 * bits, and are written by name where names exist. Reading is wider than writing: FindOrdinal
 * takes a name or a number, and a set may be an array or one string. Kinds that hold a component
 * raise EInternalError in both directions.
 */
#include "base/component/PropertyJson.h"

#include "base/component/Design.h"
#include "base/text/Strings.h"
#include "base/text/Unicode.h"

namespace tarn {
namespace {

/// How many values an enumeration has, or members a set can have.
size_t OrdinalCount(const TPropInfo& property)
{
    // A set of numbers has no names to count, so its size is kept apart.
    return property.Kind == TPropertyKind::NumberSet ? property.NumberSetSize : property.EnumNames.size();
}

// Bit n stands for ordinal n, so the ordinals must stay below 64. The mask 5 has bits 0 and 2: a
// named set gives its first and third names, and a set of numbers gives [0, 2].
TJsonItemArray SetToJson(const TPropInfo& property, uint64_t bits)
{
    TJsonItemArray members;
    for (size_t ordinal = 0; ordinal < OrdinalCount(property); ++ordinal) {
        if ((bits >> ordinal) & 1)
            members.push_back(property.Kind == TPropertyKind::Set ? TJsonItem(property.EnumNames[ordinal]) : ordinal);
    }
    return members;
}

/// The ordinal that a number or an identifier stands for, if the property has such a value or member.
std::optional<size_t> FindOrdinal(const TPropInfo& property, const TJsonItem& item)
{
    if (!item.IsNumber())
        return ArrayPosText(item.ToString(), property.EnumNames, TCase::Ignore);

    // A negative number wraps to a huge size_t, so the one comparison below refuses it too.
    const auto ordinal = static_cast<size_t>(item.AsInt64());
    return ordinal < OrdinalCount(property) ? std::optional(ordinal) : std::nullopt;
}

int64_t EnumerationFromJson(const TPropInfo& property, const TJsonItem& item)
{
    if (const std::optional<size_t> ordinal = FindOrdinal(property, item))
        return static_cast<int64_t>(*ordinal);
    throw EInvalidComponentFile("\"{}\" is not a valid value of the property \"{}\"", item.ToString(), property.Name);
}

int64_t SetFromJson(const TPropInfo& property, const TJsonItem& item)
{
    uint64_t bits = 0;
    if (item.IsString()) {
        // The text form, such as "[a, b]", is cut at brackets, commas and white space. An unknown
        // name raises here, while the array form below skips it and keeps the other members.
        for (const std::string_view identifier : CreateTokens(item.AsString(), WhiteSpaces + "[,]")) {
            const std::optional<size_t> ordinal = FindOrdinal(property, identifier);
            if (!ordinal)
                throw EInvalidComponentFile("Invalid property element: {}", identifier);
            bits |= uint64_t{1} << *ordinal;
        }
    } else {
        for (const TJsonItem& element : item.AsArray())
            if (const std::optional<size_t> ordinal = FindOrdinal(property, element))
                bits |= uint64_t{1} << *ordinal;
    }
    return static_cast<int64_t>(bits);
}

std::optional<TPropertyValue> CharacterFromJson(const TJsonItem& item)
{
    std::string_view text = item.AsString();
    // With no character to take, the property keeps its value. Of a longer text, the first
    // character counts.
    if (text.empty())
        return std::nullopt;
    return int64_t{UnicodeStringNextChar(text)};
}

TTarnStringList LinesFromJson(const TJsonItem& item)
{
    TTarnStringList lines;
    if (!item.IsString()) {
        // Each element becomes one line, whereas a single string is split at its line breaks.
        for (const TJsonItem& line : item.AsArray())
            lines.push_back(line.AsString());
    } else if (!item.AsString().empty()) {
        AddMultiLine(lines, item.AsString());
    }
    return lines;
}

} // namespace

TJsonItem PropertyValueToJson(const TPropInfo& property, const TPropertyValue& value)
{
    switch (property.Kind) {
    case TPropertyKind::Integer: return std::get<int64_t>(value);
    case TPropertyKind::Character: return UnicodeCharToString(std::get<int64_t>(value));
    case TPropertyKind::Boolean:
    // Writes the name, so a boolean becomes "True" or "False". The ordinal is not checked, and
    // must be below the number of names.
    case TPropertyKind::Enumeration: return property.EnumNames[std::get<int64_t>(value)];
    case TPropertyKind::Set:
    case TPropertyKind::NumberSet: return SetToJson(property, std::get<int64_t>(value));
    case TPropertyKind::Float: return std::get<double>(value);
    case TPropertyKind::String: return std::get<std::string>(value);
    case TPropertyKind::StringList: {
        const auto& lines = std::get<TTarnStringList>(value);
        return TJsonItemArray(lines.begin(), lines.end());
    }
    default: throw EInternalError("The property \"{}\" holds a component", property.Name);
    }
}

std::optional<TPropertyValue> PropertyValueFromJson(const TPropInfo& property, const TJsonItem& item)
{
    switch (property.Kind) {
    case TPropertyKind::Integer: return item.AsInt64();
    // The one kind that can answer nothing.
    case TPropertyKind::Character: return CharacterFromJson(item);
    case TPropertyKind::Boolean:
    case TPropertyKind::Enumeration: return EnumerationFromJson(property, item);
    case TPropertyKind::Set:
    case TPropertyKind::NumberSet: return SetFromJson(property, item);
    // Not AsNumber: the text of a document has the infinities as strings.
    case TPropertyKind::Float: return item.ToNumber();
    case TPropertyKind::String: return item.AsString();
    case TPropertyKind::StringList: return LinesFromJson(item);
    default: throw EInternalError("The property \"{}\" holds a component", property.Name);
    }
}

} // namespace tarn
