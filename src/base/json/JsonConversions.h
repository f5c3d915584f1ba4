/*
 * Defines once how a JSON value of one type is read as another, for any class with ItemType and
 * the As getters. The ConvertTo templates pick the getter by the actual type and return nothing
 * for null, objects and arrays. RequireConverted turns that nothing into an EJsonError for callers
 * that have no default.
 */
#pragma once

#include "base/json/DoubleText.h"
#include "base/json/JsonItem.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"

namespace tarn::json_detail {

/// How the conversions among Booleans, numbers and strings go, for an item of a tree or a value of a document alike.

struct TTypeNames {
    std::string_view Class;
    std::string_view Phrase;
};

inline TTypeNames NamesOf(TJsonItemType type)
{
    // Indexed by the enumerator, so the order must follow that of TJsonItemType.
    constexpr TTypeNames Names[] = {
        {"TJsonItemNull", "null"},       {"TJsonItemBoolean", "a boolean"}, {"TJsonItemNumber", "a number"},
        {"TJsonItemString", "a string"}, {"TJsonItemObject", "an object"},  {"TJsonItemArray", "an array"},
    };
    return Names[static_cast<size_t>(type)];
}

template <class TItem>
std::optional<bool> ConvertToBoolean(const TItem& item)
{
    switch (item.ItemType()) {
    case TJsonItemType::Boolean_: return item.AsBoolean();
    case TJsonItemType::Number: return item.AsNumber() != 0;
    // Any other string is true, even an empty one; "FALSE" is false, as case does not count.
    case TJsonItemType::String_: return !SameText(item.AsString(), "false") && item.AsString() != "0";
    default: return std::nullopt;
    }
}

template <class TItem>
std::optional<double> ConvertToNumber(const TItem& item)
{
    switch (item.ItemType()) {
    case TJsonItemType::Boolean_: return item.AsBoolean();
    case TJsonItemType::Number: return item.AsNumber();
    // Text after the number is ignored and prefixes count: "12px" gives 12 and "0x1F" gives 31.
    case TJsonItemType::String_: return ConvertStringToDouble(item.AsString());
    default: return std::nullopt;
    }
}

template <class TItem>
std::optional<int64_t> ConvertToInt64(const TItem& item)
{
    switch (item.ItemType()) {
    case TJsonItemType::Boolean_: return item.AsBoolean();
    case TJsonItemType::Number: return item.AsInt64();
    // Read directly as an integer, so large values are not rounded by way of a double.
    case TJsonItemType::String_: return TryStrToInt64(item.AsString());
    default: return std::nullopt;
    }
}

template <class TItem>
std::optional<std::string> ConvertToString(const TItem& item)
{
    switch (item.ItemType()) {
    case TJsonItemType::Boolean_: return item.AsBoolean() ? "true" : "false";
    // The shortest form that reads back as the same double, so 5.0 gives "5".
    case TJsonItemType::Number: return ConvertDoubleToString(item.AsNumber());
    case TJsonItemType::String_: return std::string(item.AsString());
    default: return std::nullopt;
    }
}

template <class T>
T RequireConverted(std::optional<T> value, TJsonItemType type, std::string_view target)
{
    // The type serves the message alone, as in "Cannot convert null in JSON to a number".
    if (!value)
        throw EJsonError("Cannot convert {} in JSON to {}", NamesOf(type).Phrase, target);
    return std::move(*value);
}

[[noreturn]] inline void ThrowIsNot(TJsonItemType expected, TJsonItemType actual)
{
    // Reads like "Expected a string in JSON, but got a number".
    throw EJsonError("Expected {} in JSON, but got {}", NamesOf(expected).Phrase, NamesOf(actual).Phrase);
}

} // namespace tarn::json_detail
