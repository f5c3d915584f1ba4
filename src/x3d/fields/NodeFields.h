#pragma once

#include "x3d/fields/Field.h"
#include "x3d/graph/NodePtr.h"

#include <iterator>

namespace tarn {

/// The nodes that a field names, in order: all of them, or only those that it holds. A field holds a node unless it
/// names it by a weak link or a weak item, which a walk of the graph does not follow.
class TFieldNodes {
public:
    /// Stands alone, and so outlives the `TFieldNodes` that gave it; valid until the field changes.
    class TIterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TX3DNode*;
        using difference_type = std::ptrdiff_t;
        using reference = TX3DNode*;
        using pointer = void;

        TIterator() = default;
        TX3DNode* operator*() const { return FNodes[FIndex]; }
        TIterator& operator++()
        {
            ++FIndex;
            SkipWeak();
            return *this;
        }
        TIterator operator++(int)
        {
            TIterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const TIterator& other) const { return FIndex == other.FIndex; }

    private:
        friend class TFieldNodes;
        TIterator(const TFieldNodes& owner, size_t index)
            : FNodes(owner.FNodes), FWeak(owner.FWeak), FCount(owner.FCount), FIndex(index)
        {
            SkipWeak();
        }
        void SkipWeak()
        {
            if (FWeak)
                while (FIndex < FCount && FWeak[FIndex])
                    ++FIndex;
        }

        TX3DNode* const* FNodes = nullptr;
        const uint8_t* FWeak = nullptr;
        size_t FCount = 0;
        size_t FIndex = 0;
    };

    /// `weak` has one flag for each node, and is null where every node counts.
    TFieldNodes(TX3DNode* const* nodes, size_t count, const uint8_t* weak) : FNodes(nodes), FCount(count), FWeak(weak)
    {}

    TIterator begin() const { return {*this, 0}; }
    TIterator end() const { return {*this, FCount}; }
    bool empty() const { return begin() == end(); }

private:
    TX3DNode* const* FNodes;
    size_t FCount;
    const uint8_t* FWeak;
};

/// What the two fields that hold nodes have in common. They are the edges of the graph: each holding keeps the node
/// alive, and lists the field among the node's parents.
class TNodeField : public TX3DField {
public:
    /// Null is always allowed.
    bool ChildAllowed(const TX3DNode* child) const;
    /// For readers. A node that is not allowed stays in the field all the same.
    void WarningIfChildNotAllowed(const TX3DNode* child) const;

    /// The nodes that the field holds: what a walk of the graph follows.
    TFieldNodes Children() const { return NodesOf(true); }
    /// Every node that the field names, also those that it refers to weakly: what a file writes, as USE for those.
    TFieldNodes Nodes() const { return NodesOf(false); }

    /// Whether a reader makes the reference weak when it is to a node that is still being read.
    bool AutomaticWeakLink() const;
    void SetAutomaticWeakLink(bool automatic);

protected:
    using TX3DField::TX3DField;
    ~TNodeField() = default;

    void Link(TX3DNode& child);
    /// May free the child.
    void Unlink(TX3DNode& child);

private:
    TFieldNodes NodesOf(bool heldOnly) const;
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
    /// For readers: a node that encloses the field's node, and so is still being read, becomes the value by a weak
    /// link, whatever the field held; any other is held, and warned of when the field does not allow it.
    void SetReadValue(const TNodeRef& node, bool enclosing);

private:
    friend class TX3DNode;
    friend class TNodeField;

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

    /// Every node that the list names, its weak items too; valid until the list changes. Indexes count these.
    TNodeSpan Items() const { return FList ? TNodeSpan(FList->Nodes) : TNodeSpan(); }
    size_t Count() const { return Items().size(); }
    TX3DNode* Item(size_t index) const;
    /// A loop over the list meets the nodes that it holds, and passes over its weak items, as a walk of the graph must
    /// lest it close a cycle. `Items()` gives them all.
    TFieldNodes::TIterator begin() const { return Children().begin(); }
    TFieldNodes::TIterator end() const { return Children().end(); }

    /// Where this occurrence of the node stood among the statements of its parent, or `NoPosition`.
    int ItemPosition(size_t index) const;

    std::optional<size_t> IndexOf(const TX3DNode* node) const;
    bool Contains(const TX3DNode* node) const { return IndexOf(node).has_value(); }
    /// The first item with this name; null for an empty name.
    TX3DNode* FindName(std::string_view name) const;

    /// These hold weakly a node that encloses the list's node, by the rule of `AssignItems`.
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

    /// The one way to set all the items, which `SetValue`, `Clear` and the copy of a value take too. The new items are
    /// linked before the old are released, so the two may overlap. An item that encloses the list's node is held
    /// weakly, for holding it would close a cycle. `inPlaceOf` is a list whose node this list's node is to stand in the
    /// place of, as the body of a prototype's instance takes the instance's values before it stands where the instance
    /// did: what that list holds weakly encloses this one too. A list outside every node holds the items as `inPlaceOf`
    /// does.
    void AssignItems(TNodeSpan nodes, const TMFNode* inPlaceOf = nullptr);
    /// For a route or a copy of the field: the same items, held by the rule of `AssignItems`; by a list outside every
    /// node, as the source holds them.
    void AssignValueOf(const TMFNode& source) { AssignItems(source.Items(), ParentNode() ? nullptr : &source); }

    /// Adds a node that the list refers to without holding it, as a weak link does: the list is none of the node's
    /// parents, a walk of the graph does not follow it there, and it leaves the list when the node is freed. A script
    /// refers so to a node that contains it.
    void AddWeak(TX3DNode& node, int positionInParent = NoPosition);
    /// The item, held in the same way.
    void ReplaceWeak(size_t index, TX3DNode& node);
    bool WeakItem(size_t index) const { return HasWeakItems() && FList->Weak[index]; }
    /// The item unless it is weak: what a walk of the graph follows.
    TX3DNode* Child(size_t index) const { return WeakItem(index) ? nullptr : Item(index); }
    bool HasWeakItems() const { return FList && !FList->Weak.empty(); }
    /// For readers: a node that encloses the list's node, and so is still being read, is added as a weak item; any
    /// other is held, and warned of when the list does not allow it.
    void AddRead(const TNodeRef& node, bool enclosing, int positionInParent = NoPosition);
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
    friend class TNodeField;

    /// Whether the list holds the node weakly by the rule of `AssignItems`, as it encloses the list's node.
    bool HeldWeakly(TX3DNode& node) const;
    /// Which of these items the list holds weakly by the rule of `AssignItems`; empty when none.
    std::vector<uint8_t> Weakness(const TX3DNodeList& nodes, const TMFNode* inPlaceOf) const;
    void ReplaceItems(TX3DNodeList nodes, std::vector<uint8_t> weak = {});
    void InsertItem(size_t index, TX3DNode& node, int positionInParent, bool weak);
    void LinkItem(TX3DNode& node, bool weak);
    void UnlinkItem(TX3DNode& node, bool weak);
    void WeakItemDestroyed(TX3DNode& node);

    std::unique_ptr<TList> FList;
};

} // namespace tarn
