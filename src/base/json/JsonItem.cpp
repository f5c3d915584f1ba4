/*
 * Implements the value type of the JSON tree: construction, deep copies, conversions, merging and
 * comparison. Strings, objects and arrays sit behind pointers in the variant, so copying and
 * comparing must reach through them by type. The converting methods and the TJson getters share
 * the same ConvertTo functions; the former raise an error where the latter fall back to a default.
 */
#include "base/json/JsonItem.h"

#include "base/Scalar.h"
#include "base/json/DoubleText.h"
#include "base/json/Json.h"
#include "base/json/JsonConversions.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"

namespace tarn {
namespace {

// Holds because the larger alternatives are kept by pointer, which leaves eight bytes of value and
// the variant's index.
static_assert(sizeof(TJsonItem) == 16);

using namespace json_detail;

} // namespace

TJsonItem::TJsonItem(std::string text) : FValue(std::make_unique<std::string>(std::move(text))) {}

TJsonItem::TJsonItem(TJsonItemObject object) : FValue(std::make_unique<TJsonItemObject>(std::move(object))) {}

TJsonItem::TJsonItem(TJsonItemArray array) : FValue(std::make_unique<TJsonItemArray>(std::move(array))) {}

// Copies recursively, since the containers copy their own items in turn. The copy of an object
// also carries its marks of taken members and its kind.
TJsonItem::TJsonItem(const TJsonItem& other)
{
    switch (other.ItemType()) {
    case TJsonItemType::Null: break;
    case TJsonItemType::Boolean_: FValue = other.AsBoolean(); break;
    case TJsonItemType::Number: FValue = other.AsNumber(); break;
    case TJsonItemType::String_: FValue = std::make_unique<std::string>(other.AsString()); break;
    case TJsonItemType::Object_: FValue = std::make_unique<TJsonItemObject>(other.AsObject()); break;
    case TJsonItemType::Array_: FValue = std::make_unique<TJsonItemArray>(other.AsArray()); break;
    }
}

// The argument is a value of its own before the old one is freed, so an item can be assigned to
// itself or replaced by one of its own descendants.
TJsonItem& TJsonItem::operator=(TJsonItem other) noexcept
{
    FValue = std::move(other.FValue);
    return *this;
}

std::string_view TJsonItem::ClassName() const
{
    return NamesOf(ItemType()).Class;
}

int TJsonItem::AsInteger() const
{
    return Trunc(AsNumber());
}

int64_t TJsonItem::AsInt64() const
{
    return Trunc<int64_t>(AsNumber());
}

bool TJsonItem::ToBoolean() const
{
    return RequireConverted(ConvertToBoolean(*this), ItemType(), "a boolean");
}

double TJsonItem::ToNumber() const
{
    return RequireConverted(ConvertToNumber(*this), ItemType(), "a number");
}

int64_t TJsonItem::ToInt64() const
{
    return RequireConverted(ConvertToInt64(*this), ItemType(), "an integer");
}

std::string TJsonItem::ToString() const
{
    return RequireConverted(ConvertToString(*this), ItemType(), "a string");
}

void TJsonItem::Merge(const TJsonItem& with, TJsonMergeFlags flags)
{
    if (ItemType() != with.ItemType())
        throw EJsonMergeError("Incompatible data type");

    if (IsObject()) {
        AsObject().Merge(with.AsObject(), flags);
    } else if (IsArray()) {
        // The copy comes first because `with` may be this very item, whose elements move as the
        // array grows. [1,2] merged with itself gives [1,2,1,2].
        TJsonItemArray added = with.AsArray();
        AsArray().insert(AsArray().end(), std::move_iterator(added.begin()), std::move_iterator(added.end()));
    } else {
        *this = with;
    }
}

bool TJsonItem::operator==(const TJsonItem& other) const
{
    if (ItemType() != other.ItemType())
        return false;

    // Comparing the variants would compare the addresses of strings and containers, not what they
    // hold. Members are compared in order, so {"a":1,"b":2} differs from {"b":2,"a":1}.
    switch (ItemType()) {
    case TJsonItemType::String_: return AsString() == other.AsString();
    case TJsonItemType::Object_: return AsObject() == other.AsObject();
    case TJsonItemType::Array_: return AsArray() == other.AsArray();
    default: return FValue == other.FValue;
    }
}

void TJsonItem::ThrowIsNot(TJsonItemType expected) const
{
    // The qualified name is needed, as the member hides the function of the same name.
    json_detail::ThrowIsNot(expected, ItemType());
}

bool TJson::GetBoolean(const TJsonItem* item, bool defaultValue)
{
    // A null pointer and a value that cannot be converted both give the default.
    return item ? ConvertToBoolean(*item).value_or(defaultValue) : defaultValue;
}

double TJson::GetNumber(const TJsonItem* item, double defaultValue)
{
    return item ? ConvertToNumber(*item).value_or(defaultValue) : defaultValue;
}

int64_t TJson::GetInt64(const TJsonItem* item, int64_t defaultValue)
{
    return item ? ConvertToInt64(*item).value_or(defaultValue) : defaultValue;
}

std::string TJson::GetString(const TJsonItem* item, std::string_view defaultValue)
{
    return item ? ConvertToString(*item).value_or(std::string(defaultValue)) : std::string(defaultValue);
}

} // namespace tarn
