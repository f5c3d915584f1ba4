/*
 * Reads a parsed JSON document through small views that hold a document pointer and a position in
 * its FNodes, not the data. The document must therefore outlive its views. Access comes in three
 * degrees: the As getters insist on the exact type, the To methods convert by the shared rules,
 * and both raise EJsonError on failure. The Or methods of an object instead give the default for a
 * member that is missing or of another type.
 */
#include "base/json/JsonDocument.h"

#include "base/Scalar.h"
#include "base/json/JsonConversions.h"

namespace tarn {

using namespace json_detail;

TJsonItemType TJsonValueView::ItemType() const
{
    return FDocument->FNodes[FNode].Type;
}

void TJsonValueView::Require(TJsonItemType type) const
{
    // Getters call this before they read the node, so a wrong type raises an error and does not
    // yield a field that belongs to another type.
    if (ItemType() != type)
        ThrowIsNot(type, ItemType());
}

bool TJsonValueView::AsBoolean() const
{
    Require(TJsonItemType::Boolean_);
    return FDocument->FNodes[FNode].Boolean;
}

double TJsonValueView::AsNumber() const
{
    Require(TJsonItemType::Number);
    return FDocument->FNodes[FNode].Number;
}

int64_t TJsonValueView::AsInt64() const
{
    // The fraction is cut off, so 2.9 gives 2 and -2.9 gives -2. The number is a double, so
    // integers beyond 2^53 may already be rounded.
    return Trunc<int64_t>(AsNumber());
}

std::string_view TJsonValueView::AsString() const
{
    Require(TJsonItemType::String_);
    // No copy is made here; whoever keeps the text longer than the document must copy it.
    return FDocument->Text(FDocument->FNodes[FNode]);
}

TJsonObjectView TJsonValueView::AsObject() const
{
    Require(TJsonItemType::Object_);
    const TJsonDocument::TNode& node = FDocument->FNodes[FNode];
    // The node of an object holds no members itself, just where they begin and how many there are.
    return TJsonObjectView(*FDocument, node.First, node.Count);
}

TJsonArrayView TJsonValueView::AsArray() const
{
    Require(TJsonItemType::Array_);
    const TJsonDocument::TNode& node = FDocument->FNodes[FNode];
    return TJsonArrayView(*FDocument, node.First, node.Count);
}

bool TJsonValueView::ToBoolean() const
{
    // The conversion calls the getter that fits the actual type, so Require does not fail in it;
    // null, objects and arrays raise in RequireConverted.
    return RequireConverted(ConvertToBoolean(*this), ItemType(), "a boolean");
}

double TJsonValueView::ToNumber() const
{
    return RequireConverted(ConvertToNumber(*this), ItemType(), "a number");
}

int64_t TJsonValueView::ToInt64() const
{
    return RequireConverted(ConvertToInt64(*this), ItemType(), "an integer");
}

std::string TJsonValueView::ToString() const
{
    return RequireConverted(ConvertToString(*this), ItemType(), "a string");
}

TJsonMemberView TJsonObjectView::TIterator::operator*() const
{
    // A member takes two adjacent nodes, the name as a string and then its value. Code that fills
    // FNodes must keep that order.
    return {TJsonValueView(*FDocument, FNode).AsString(), TJsonValueView(*FDocument, FNode + 1)};
}

std::optional<TJsonValueView> TJsonObjectView::GetProperty(std::string_view key) const
{
    // A linear search in document order: of duplicate names the first wins, and case matters. For
    // many lookups in a large object, one pass over the members is cheaper.
    for (const auto& [name, value] : *this)
        if (name == key)
            return value;
    return std::nullopt;
}

std::optional<TJsonValueView> TJsonObjectView::FindOfType(std::string_view key, TJsonItemType type) const
{
    const std::optional<TJsonValueView> value = GetProperty(key);
    // A missing member and one of another type look the same to the caller, so a null also leads
    // to the default.
    return value && value->ItemType() == type ? value : std::nullopt;
}

std::optional<TJsonArrayView> TJsonObjectView::FindArray(std::string_view key) const
{
    const std::optional<TJsonValueView> value = FindOfType(key, TJsonItemType::Array_);
    // The type has been checked, so AsArray does not raise here.
    return value ? std::optional(value->AsArray()) : std::nullopt;
}

bool TJsonObjectView::BooleanOr(std::string_view key, bool defaultValue) const
{
    // No conversion takes place: the string "true" gives the default, unlike in ToBoolean.
    const std::optional<TJsonValueView> value = FindOfType(key, TJsonItemType::Boolean_);
    return value ? value->AsBoolean() : defaultValue;
}

double TJsonObjectView::NumberOr(std::string_view key, double defaultValue) const
{
    const std::optional<TJsonValueView> value = FindOfType(key, TJsonItemType::Number);
    return value ? value->AsNumber() : defaultValue;
}

int64_t TJsonObjectView::Int64Or(std::string_view key, int64_t defaultValue) const
{
    // A number with a fraction is accepted and truncated, so 2.9 gives 2 and not the default.
    const std::optional<TJsonValueView> value = FindOfType(key, TJsonItemType::Number);
    return value ? value->AsInt64() : defaultValue;
}

std::string TJsonObjectView::StringOr(std::string_view key, std::string_view defaultValue) const
{
    const std::optional<TJsonValueView> value = FindOfType(key, TJsonItemType::String_);
    // The copy lets the result outlive both the document and the default.
    return std::string(value ? value->AsString() : defaultValue);
}

} // namespace tarn
