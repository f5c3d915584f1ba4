#pragma once

#include "x3d/fields/Field.h"
#include "x3d/graph/NodePtr.h"

namespace tarn {

/// What the two fields that hold nodes have in common. They are the edges of the graph: each holding keeps the node
/// alive, and lists the field among the node's parents.
class TNodeField : public TX3DField {
public:
    /// Null is always allowed.
    bool ChildAllowed(const TX3DNode* child) const;
    /// For readers. A node that is not allowed stays in the field all the same.
    void WarningIfChildNotAllowed(const TX3DNode* child) const;

    /// Whether a reader makes the reference weak when it is to a node that is still being read.
    bool AutomaticWeakLink() const;
    void SetAutomaticWeakLink(bool automatic);

protected:
    using TX3DField::TX3DField;
    ~TNodeField() = default;

    void Link(TX3DNode& child);
    /// May free the child.
    void Unlink(TX3DNode& child);
};

class TSFNode : public TNodeField {
public:
    using TArgument = TNodeRef;
    static constexpr TFieldType StaticType = TFieldType::SFNode;

    TSFNode() : TNodeField(StaticType) {}
    explicit TSFNode(const TNodeRef& node);
    explicit TSFNode(const TFieldInfo& info) : TNodeField(info) {}
    ~TSFNode();

    TX3DNode* Value() const { return FValue; }
    /// The value unless the field is a weak link: what a walk of the graph follows.
    TX3DNode* Child() const { return WeakLink() ? nullptr : FValue; }
    void SetValue(const TNodeRef& node);
    bool CurrentChildAllowed() const { return ChildAllowed(FValue); }

    using TX3DField::Send;
    void Send(const TNodeRef& node);

    /// A weak link does not keep its node alive, is none of its parents, and turns null when the node is freed.
    bool WeakLink() const { return Info().Flags.WeakLink; }
    /// Allowed only while the value is null.
    void SetWeakLink(bool weak);

private:
    friend class TX3DNode;

    void Replace(TX3DNode* node);
    void WeakValueDestroyed(TX3DNode& node);

    TX3DNode* FValue = nullptr;
};

/// A list of nodes, none of them null. An index outside the list throws `EListError`.
class TMFNode : public TNodeField {
public:
    using TArgument = TNodeRefs;
    static constexpr TFieldType StaticType = TFieldType::MFNode;

    TMFNode();
    explicit TMFNode(const TNodeRefs& nodes);
    explicit TMFNode(const TFieldInfo& info);
    ~TMFNode();

    /// Valid until the list changes.
    TNodeSpan Items() const { return FList ? TNodeSpan(FList->Nodes) : TNodeSpan(); }
    size_t Count() const { return Items().size(); }
    TX3DNode* Item(size_t index) const;
    auto begin() const { return Items().begin(); }
    auto end() const { return Items().end(); }

    /// Where this occurrence of the node stood among the statements of its parent, or `NoPosition`.
    int ItemPosition(size_t index) const;

    std::optional<size_t> IndexOf(const TX3DNode* node) const;
    bool Contains(const TX3DNode* node) const { return IndexOf(node).has_value(); }
    /// The first item with this name; null for an empty name.
    TX3DNode* FindName(std::string_view name) const;

    void Add(const TNodeRef& node, int positionInParent = NoPosition);
    void Insert(size_t index, const TNodeRef& node, int positionInParent = NoPosition);
    /// The new node takes over the position.
    void Replace(size_t index, const TNodeRef& node);
    TNodeRef Extract(size_t index);
    void Delete(size_t index) { Extract(index); }
    /// Removes the first occurrence, and tells where it was.
    std::optional<size_t> Remove(const TX3DNode* node);
    /// Removes in one pass the first occurrence of each node, or as many occurrences as it has in `nodes`.
    void RemoveEach(TNodeSpan nodes);
    void Clear();

    /// The new items are linked before the old are released, so the two may overlap. In a list where a reader makes
    /// references weak, so is each item that encloses the list's node, as a reader makes it, so that no value makes a
    /// cycle; this holds for `SetValue` too.
    void AssignItems(TNodeSpan nodes);
    /// The same items, held as the source holds them.
    void AssignItemsOf(const TMFNode& source);
    /// For a route, an IS clause or a copy of the field: a list of a node holds the items as `AssignItems` does, by the
    /// node's own place in the graph, and where a reader would make them weak, keeps weak those that the source holds
    /// so; a list outside every node holds them as the source does.
    void AssignValueOf(const TMFNode& source);

    /// Adds a node that the list refers to without holding it, as a weak link does: the list is none of the node's
    /// parents, a walk of the graph does not follow it there, and it leaves the list when the node is freed. A script
    /// refers so to a node that contains it.
    void AddWeak(TX3DNode& node, int positionInParent = NoPosition);
    /// The item, held in the same way.
    void ReplaceWeak(size_t index, TX3DNode& node);
    bool WeakItem(size_t index) const { return HasWeakItems() && FList->Weak[index]; }
    bool HasWeakItems() const { return FList && !FList->Weak.empty(); }
    void SetValue(const TNodeRefs& nodes);

    using TX3DField::Send;
    void Send(const TNodeRefs& nodes);

private:
    struct TList {
        TX3DNodeList Nodes;
        /// Empty until an item has a position; then one for each item.
        std::vector<int> Positions;
        /// Empty until an item is weak; then one for each item.
        std::vector<uint8_t> Weak;
    };

    void CheckIndex(size_t index, size_t limit) const;
    void CheckNotNull(const TX3DNode* node) const;
    /// Which of these items the list would hold weakly; empty when none.
    std::vector<uint8_t> OwnWeakness(const TX3DNodeList& nodes) const;
    void ReplaceItems(TX3DNodeList nodes, std::vector<uint8_t> weak = {});
    void InsertItem(size_t index, TX3DNode& node, int positionInParent, bool weak);
    void LinkItem(TX3DNode& node, bool weak);
    void UnlinkItem(TX3DNode& node, bool weak);
    void WeakItemDestroyed(TX3DNode& node);

    std::unique_ptr<TList> FList;
};

} // namespace tarn
