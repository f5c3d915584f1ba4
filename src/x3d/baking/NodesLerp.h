#pragma once

#include "x3d/graph/NodePtr.h"

namespace tarn {

/// Whether two graphs differ only in values that can be interpolated. The other two functions require that.
bool CheckNodesStructurallyEqual(TX3DNode& model1, TX3DNode& model2);

/// Replaces each part of `model1` that equals its counterpart in `model2` by that counterpart. True when the two are
/// equal as a whole.
bool NodesMerge(TX3DNode& model1, TX3DNode& model2);

/// The graph that has the values of `model1` at 0 and of `model2` at 1. It shares what the two share, and has none of
/// their routes, prototypes, imports and exports.
TNodeRef NodesLerp(float amount, TX3DNode& model1, TX3DNode& model2);

} // namespace tarn
