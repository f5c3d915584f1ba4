/*
 * Sorts each extra by its JSON shape and builds a typed metadata node from it. Scalars and arrays
 * take one path, a scalar being passed as a span of one item, so a single routine picks the node
 * type and fills the values. An object becomes a set whose members go through that same path one
 * by one. No state is kept between calls.
 */
#include "formats/gltf/import/Metadata.h"

#include "base/Log.h"
#include "base/json/Json.h"
#include "x3d/nodes/core/CoreNodes.h"

namespace tarn {
namespace {

using TMetadataPtr = TNodePtr<TAbstractMetadataNode>;

// `valueOf` gives nullopt for an item of another type. Its place is kept, so later items stay at
// their index: [1, "a", 3] gives three doubles, with a warning for index 1 and 3 still at index 2.
template <class TMetadata>
TMetadataPtr MakeMetadata(std::string_view key, std::span<const TJsonItem> items, auto valueOf)
{
    const auto node = MakeNode<TMetadata>();
    node->SetNameField(key);
    auto& values = node->FdValue.EditItems();
    values.resize(items.size());

    for (size_t i = 0; i < items.size(); ++i)
        if (const auto value = valueOf(items[i]))
            values[i] = *value;
        else
            WritelnWarning("", "Cannot read glTF extra \"{}\" index {}, different type than 1st array item", key, i);
    return node;
}

/// The first item decides the type.
TMetadataPtr MetadataFromItems(std::string_view key, std::span<const TJsonItem> items)
{
    // `items` must not be empty; the callers pass one value or an array they have checked.
    switch (items.front().ItemType()) {
    case TJsonItemType::String_:
        return MakeMetadata<TMetadataStringNode>(key, items, [](const TJsonItem& item) {
            return item.IsString() ? std::optional(item.AsString()) : std::nullopt;
        });
    case TJsonItemType::Boolean_:
        return MakeMetadata<TMetadataBooleanNode>(key, items, [](const TJsonItem& item) {
            return item.IsBoolean() ? std::optional(item.AsBoolean()) : std::nullopt;
        });
    case TJsonItemType::Number:
        return MakeMetadata<TMetadataDoubleNode>(key, items, [](const TJsonItem& item) {
            return item.IsNumber() ? std::optional(item.AsNumber()) : std::nullopt;
        });
    // An object, array or null in first place turns every item into JSON text, so no later item
    // can mismatch.
    default:
        return MakeMetadata<TMetadataStringNode>(
            key, items, [](const TJsonItem& item) { return std::optional(TJson::Stringify(item)); });
    }
}

// Goes one level deep: a member that is an array or object is one item here, and becomes a single
// string.
TMetadataPtr MetadataFromObject(std::string_view key, const TJsonItemObject& object)
{
    const auto set = MakeNode<TMetadataSetNode>();
    set->SetNameField(key);
    for (const auto& [memberKey, value] : object)
        set->FdValue.Add(MetadataFromItems(memberKey, {&value, 1}));
    return set;
}

} // namespace

// The entries are inserted, not set by key: setting would find a namesake inside an earlier set, and overwrite it.
void ReadMetadata(const TJsonItemObject& extras, TAbstractNode& node)
{
    for (const auto& [key, value] : extras) {
        // Null is tested first, or it would reach the scalar branch and be stored as text. An
        // empty array has no first item to give a type, and adds nothing.
        if (value.IsNull())
            WritelnWarning("", "Cannot read glTF extra \"{}\", unexpected type {}", key, value.ClassName());
        else if (value.IsObject())
            node.InternalInsertMetadata(MetadataFromObject(key, value.AsObject()));
        else if (!value.IsArray())
            node.InternalInsertMetadata(MetadataFromItems(key, {&value, 1}));
        else if (!value.AsArray().empty())
            node.InternalInsertMetadata(MetadataFromItems(key, value.AsArray()));
    }
}

} // namespace tarn
