#pragma once

#include <concepts>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace tarn {

class TX3DNode;

namespace detail {
void RetainNode(TX3DNode& node);
void ReleaseNode(TX3DNode& node);
} // namespace detail

/// Keeps a node alive. The count is inside the node, so one can be made from any plain pointer to a living node.
/// `T` may be incomplete wherever the pointer is only stored, copied or freed.
template <class T>
class TNodePtr {
public:
    TNodePtr() = default;
    TNodePtr(std::nullptr_t) {}
    TNodePtr(T* node) : FNode(node) { Retain(); }
    TNodePtr(const TNodePtr& other) : FNode(other.FNode) { Retain(); }
    TNodePtr(TNodePtr&& other) noexcept : FNode(std::exchange(other.FNode, nullptr)) {}

    template <class TDerived>
    requires std::same_as<T, TX3DNode> || std::derived_from<TDerived, T> TNodePtr(TNodePtr<TDerived> other)
    noexcept : FNode(std::exchange(other.FNode, nullptr)) {}

    TNodePtr& operator=(TNodePtr other) noexcept
    {
        std::swap(FNode, other.FNode);
        return *this;
    }

    ~TNodePtr()
    {
        if (FNode)
            detail::ReleaseNode(*FNode);
    }

    /// Takes over the one reference that a node is born with.
    static TNodePtr Adopt(T* newNode)
    {
        TNodePtr result;
        result.FNode = newNode;
        return result;
    }

    T* Get() const { return static_cast<T*>(FNode); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return FNode != nullptr; }

    template <class TOther>
    bool operator==(const TNodePtr<TOther>& other) const
    {
        return FNode == other.FNode;
    }

    bool operator==(const TX3DNode* other) const { return FNode == other; }

private:
    template <class>
    friend class TNodePtr;

    void Retain()
    {
        if (FNode)
            detail::RetainNode(*FNode);
    }

    TX3DNode* FNode = nullptr;
};

using TNodeRef = TNodePtr<TX3DNode>;
using TNodeRefs = std::vector<TNodeRef>;

/// Lists of nodes that something else keeps alive.
using TX3DNodeList = std::vector<TX3DNode*>;
using TNodeSpan = std::span<TX3DNode* const>;

} // namespace tarn
