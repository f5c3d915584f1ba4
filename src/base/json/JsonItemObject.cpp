/*
 * Implements the member list of a JSON object, a vector searched from the front, together with a
 * parallel list of marks for what a reader has looked at. Typed lookups go through FindOfType,
 * GetProperty and GetKeyIndex, which sets the mark, so even const calls write to the object. The
 * marks may be fewer than the members, and code that changes either list must keep their indexes
 * in step.
 */
#include "base/json/JsonItem.h"

#include <algorithm>
#include <utility>

namespace tarn {

// May move the members, which ends pointers and references to their items. The marks are not
// extended: a member past their end counts as not taken.
TJsonItem& TJsonItemObject::Add(std::string_view key, TJsonItem value)
{
    FProperties.push_back({std::string(key), std::move(value)});
    return FProperties.back().Value;
}

TJsonItemObject& TJsonItemObject::AddObject(std::string_view key)
{
    // The result lies behind the new item's pointer, so it stays put when later additions move the
    // items themselves.
    return Add(key, TJsonItemObject()).AsObject();
}

TJsonItemArray& TJsonItemObject::AddArray(std::string_view key)
{
    return Add(key, TJsonItemArray()).AsArray();
}

void TJsonItemObject::Delete(size_t index)
{
    if (index < Count())
        FProperties.erase(FProperties.begin() + index);
    // Later marks must move down along with their members. The list has its own check because it
    // can be shorter: with three members and two marks, deleting index 2 removes no mark.
    if (index < FTaken.size())
        FTaken.erase(FTaken.begin() + index);
}

void TJsonItemObject::Delete(std::string_view key)
{
    if (const std::optional<size_t> index = GetKeyIndex(key))
        Delete(*index);
}

// Marks just the member it finds; a miss, or a later member of the same key, stays unmarked.
std::optional<size_t> TJsonItemObject::GetKeyIndex(std::string_view key) const
{
    for (size_t index = 0; index < Count(); ++index)
        if (FProperties[index].Key == key) {
            Take(index, TJsonTaken::Yes);
            return index;
        }
    return std::nullopt;
}

// `index` must be below Count(). The enumerators rise from No to Whole, so a lookup after Leave
// keeps Whole.
void TJsonItemObject::Take(size_t index, TJsonTaken taken) const
{
    if (FTaken.size() < Count())
        FTaken.resize(Count(), TJsonTaken::No);
    FTaken[index] = std::max(FTaken[index], taken);
}

// A range-for over the object comes through here. The methods below that set marks go by index
// instead; in LeaveUntaken a range-for would first mark every member Yes and leave nothing to
// find.
TJsonItemObject::TProperties::const_iterator TJsonItemObject::begin() const
{
    for (size_t index = 0; index < Count(); ++index)
        Take(index, TJsonTaken::Yes);
    return FProperties.begin();
}

// Unlike a lookup, this marks every member of a repeated key.
void TJsonItemObject::Leave(std::initializer_list<std::string_view> keys) const
{
    for (size_t index = 0; index < Count(); ++index)
        if (std::find(keys.begin(), keys.end(), FProperties[index].Key) != keys.end())
            Take(index, TJsonTaken::Whole);
}

void TJsonItemObject::LeaveAll() const
{
    for (size_t index = 0; index < Count(); ++index)
        Take(index, TJsonTaken::Whole);
}

// Members already marked Yes stay so, and what they hold can still be reported.
void TJsonItemObject::LeaveUntaken() const
{
    for (size_t index = 0; index < Count(); ++index)
        if (Taken(index) == TJsonTaken::No)
            Take(index, TJsonTaken::Whole);
}

const TJsonItem* TJsonItemObject::GetProperty(std::string_view key) const
{
    const std::optional<size_t> index = GetKeyIndex(key);
    return index ? &FProperties[*index].Value : nullptr;
}

TJsonItem* TJsonItemObject::GetProperty(std::string_view key)
{
    // Without as_const this would call itself for ever. Casting the const away is sound because
    // this object is not const.
    return const_cast<TJsonItem*>(std::as_const(*this).GetProperty(key));
}

const TJsonItem& TJsonItemObject::RequiredProperty(std::string_view key) const
{
    if (const TJsonItem* item = GetProperty(key))
        return *item;
    throw EJsonError("Unknown object member: \"{}\"", key);
}

const TJsonItemObject* TJsonItemObject::FindObject(std::string_view key) const
{
    const TJsonItem* item = FindOfType(key, TJsonItemType::Object_);
    return item ? &item->AsObject() : nullptr;
}

const TJsonItemArray* TJsonItemObject::FindArray(std::string_view key) const
{
    const TJsonItem* item = FindOfType(key, TJsonItemType::Array_);
    return item ? &item->AsArray() : nullptr;
}

bool TJsonItemObject::BooleanOr(std::string_view key, bool defaultValue) const
{
    const TJsonItem* item = FindOfType(key, TJsonItemType::Boolean_);
    return item ? item->AsBoolean() : defaultValue;
}

double TJsonItemObject::NumberOr(std::string_view key, double defaultValue) const
{
    const TJsonItem* item = FindOfType(key, TJsonItemType::Number);
    return item ? item->AsNumber() : defaultValue;
}

int TJsonItemObject::IntegerOr(std::string_view key, int defaultValue) const
{
    const TJsonItem* item = FindOfType(key, TJsonItemType::Number);
    return item ? item->AsInteger() : defaultValue;
}

int64_t TJsonItemObject::Int64Or(std::string_view key, int64_t defaultValue) const
{
    const TJsonItem* item = FindOfType(key, TJsonItemType::Number);
    return item ? item->AsInt64() : defaultValue;
}

std::string TJsonItemObject::StringOr(std::string_view key, std::string_view defaultValue) const
{
    const TJsonItem* item = FindOfType(key, TJsonItemType::String_);
    return item ? item->AsString() : std::string(defaultValue);
}

// Walking `with` marks all its members taken. A key repeated there meets the member added for its
// first occurrence: {} merged with {"a":1,"a":2} gives {"a":2}.
void TJsonItemObject::Merge(const TJsonItemObject& with, TJsonMergeFlags flags)
{
    for (const auto& [key, value] : with) {
        // Looked up anew for each member, since Add may have moved the items.
        TJsonItem* own = GetProperty(key);
        if (!own)
            Add(key, value);
        else if (own->ItemType() == value.ItemType())
            own->Merge(value, flags);
        else if (flags.Contains(TJsonMergeFlag::ForceObjectPropertyValueDestinationType))
            *own = value;
    }
}

// The mark is set before the type is compared, so a member of the wrong type counts as taken
// although the caller gets the default.
const TJsonItem* TJsonItemObject::FindOfType(std::string_view key, TJsonItemType type) const
{
    const TJsonItem* item = GetProperty(key);
    return item && item->ItemType() == type ? item : nullptr;
}

} // namespace tarn
