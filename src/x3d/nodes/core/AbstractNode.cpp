/*
 * Stores values by key in the "metadata" field, which may hold a single metadata node or a tree of
 * sets. Getters and setters both find the node with FindMetadata, then treat it as the node class
 * that fits the value type. On a mismatch a getter falls back to a default value, while a setter
 * throws. A setter that finds no node makes one and adds it through InternalInsertMetadata.
 */
#include "x3d/nodes/core/AbstractNode.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "x3d/nodes/core/CoreNodes.h"

#include <unordered_set>

namespace tarn {

namespace {

template <class TMetadata>
using TItemOf = typename decltype(TMetadata::FdValue)::TItem;

template <class TMetadata>
TItemOf<TMetadata> ItemOf(const TAbstractMetadataNode* node, size_t index)
{
    const TMetadata* metadata = NodeCast<TMetadata>(node);
    return metadata && index < metadata->Value().size() ? metadata->Value()[index] : TItemOf<TMetadata>{};
}

template <class TMetadata>
void SetItem(TAbstractNode& owner, std::string_view typeName, std::string_view key, size_t index,
             TItemOf<TMetadata> value)
{
    TNodePtr<TAbstractMetadataNode> node = owner.FindMetadata(key);
    if (!node) {
        node = MakeNode<TMetadata>();
        node->SetNameField(key);
        owner.InternalInsertMetadata(node);
    }

    // A node made above passes this cast, so the throw concerns one that was there before, and
    // leaves it unchanged.
    TMetadata* metadata = NodeCast<TMetadata>(node);
    if (!metadata)
        throw EError("Cannot add {} metadata with key \"{}\", there is already metadata of type {}", typeName, key,
                     node->X3DType());

    auto& items = metadata->FdValue.EditItems();
    // Lengthens the list but does not cut it: setting index 3 in a list of one item gives four,
    // with default values at 1 and 2.
    items.resize(std::max(items.size(), index + 1));
    items[index] = std::move(value);
}

} // namespace

TAbstractMetadataNode* TAbstractNode::FindMetadata(std::string_view key) const
{
    if (!FdMetadata.Value())
        return nullptr;

    // Files can nest sets deeply, and reach one set along very many paths.
    std::unordered_set<const TX3DNode*> searchedSets;
    // An explicit stack instead of recursion, so that deep nesting cannot exhaust the call stack.
    TX3DNodeList pending = {FdMetadata.Value()};
    while (!pending.empty()) {
        auto* node = NodeCast<TAbstractMetadataNode>(pending.back());
        pending.pop_back();

        if (const auto* set = NodeCast<TMetadataSetNode>(node)) {
            // A set is opened once, which also ends a cycle of sets. Pushing in reverse leaves the
            // first child on top: for a set of A and B, B goes in first and A is popped next.
            if (searchedSets.insert(set).second)
                pending.insert(pending.end(), set->Value().rbegin(), set->Value().rend());
        } else if (node && node->NameField() == key) {
            return node;
        }
    }
    return nullptr;
}

void TAbstractNode::InternalInsertMetadata(const TNodePtr<TAbstractMetadataNode>& node)
{
    TNodePtr<TMetadataSetNode> set = NodeCast<TMetadataSetNode>(FdMetadata.Value());
    if (!set) {
        set = MakeNode<TMetadataSetNode>();
        set->SetNameField("ContainerForAllMetadataValues");
        // The old value has to join the new set before the field is overwritten, or it would be
        // lost. Being first, it is also found before a later node of the same name.
        if (FdMetadata.Value())
            set->FdValue.Add(FdMetadata.Value());
        FdMetadata.SetValue(set);
    }
    set->FdValue.Add(node);
}

bool TAbstractNode::MetadataBoolean(std::string_view key, size_t index) const
{
    return ItemOf<TMetadataBooleanNode>(FindMetadata(key), index);
}

int32_t TAbstractNode::MetadataInteger(std::string_view key, size_t index) const
{
    return ItemOf<TMetadataIntegerNode>(FindMetadata(key), index);
}

std::string TAbstractNode::MetadataString(std::string_view key, size_t index) const
{
    return ItemOf<TMetadataStringNode>(FindMetadata(key), index);
}

double TAbstractNode::MetadataDouble(std::string_view key, size_t index) const
{
    const TAbstractMetadataNode* node = FindMetadata(key);
    // Other types are not converted: an integer node under this key reads as 0.
    if (NodeCast<TMetadataFloatNode>(node))
        return ItemOf<TMetadataFloatNode>(node, index);
    return ItemOf<TMetadataDoubleNode>(node, index);
}

void TAbstractNode::SetMetadataBoolean(std::string_view key, bool value, size_t index)
{
    SetItem<TMetadataBooleanNode>(*this, "Boolean", key, index, value);
}

void TAbstractNode::SetMetadataInteger(std::string_view key, int32_t value, size_t index)
{
    SetItem<TMetadataIntegerNode>(*this, "Integer", key, index, value);
}

void TAbstractNode::SetMetadataString(std::string_view key, std::string value, size_t index)
{
    SetItem<TMetadataStringNode>(*this, "String", key, index, std::move(value));
}

void TAbstractNode::SetMetadataDouble(std::string_view key, double value, size_t index)
{
    // Tested first because SetItem for MetadataDouble would throw on a MetadataFloat. A 0.1 stored
    // in single precision reads back as about 0.1000000015.
    if (NodeCast<TMetadataFloatNode>(FindMetadata(key))) {
        WritelnWarning(
            "Storing double-precision metadata in single-precision MetadataFloat, some precision may be lost");
        SetItem<TMetadataFloatNode>(*this, "Double", key, index, static_cast<float>(value));
    } else {
        SetItem<TMetadataDoubleNode>(*this, "Double", key, index, value);
    }
}

} // namespace tarn
