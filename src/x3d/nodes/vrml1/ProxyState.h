#pragma once

#include "x3d/graph/Node.h"
#include "x3d/graph/traverse/VRML1State.h"

namespace tarn {

/// Puts a new node, with the base URL of `original`, into the state of a proxy, which holds it.
template <class T>
T& SetNewNode(TVRML1State& state, const TX3DNode& original)
{
    const auto node = MakeNode<T>({}, original.BaseUrl());
    state.SetOwnNode(*VRML1StateNode(T::ClassInfo), node);
    return *node;
}

} // namespace tarn
