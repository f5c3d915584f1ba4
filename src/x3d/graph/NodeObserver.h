/*
 * Pairs a plain node pointer with a destruction callback on that node. Every change of target
 * passes through `Observe`, which moves the callback from the old node to the new one, and
 * `Forget` clears the pointer when the node goes.
 */
#pragma once

#include "x3d/graph/Node.h"

namespace tarn {

/// Points to a node without keeping it alive, and turns null when the node is freed.
template <class T>
class TNodeObserver {
public:
    TNodeObserver(T* node = nullptr) { Set(node); }
    TNodeObserver(const TNodeObserver& other) { Set(other.Get()); }
    ~TNodeObserver() { Observe(nullptr); }

    TNodeObserver& operator=(const TNodeObserver& other)
    {
        if (this != &other)
            Observe(other.FNode);
        return *this;
    }

    void Set(T* node) { Observe(node); }
    T* Get() const { return static_cast<T*>(FNode); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return FNode != nullptr; }

private:
    void Observe(TX3DNode* node)
    {
        // The callback is bound to this object's address, so a copy has to subscribe for itself,
        // and the destructor has to unsubscribe before that address goes stale.
        const auto callback = Bind<&TNodeObserver::Forget>(this);
        if (FNode)
            FNode->RemoveDestructionNotification(callback);
        FNode = node;
        if (FNode)
            FNode->AddDestructionNotification(callback);
    }

    void Forget(TX3DNode&) { FNode = nullptr; }

    TX3DNode* FNode = nullptr;
};

} // namespace tarn
