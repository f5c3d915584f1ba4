#pragma once

#include "base/FunctionRef.h"

namespace tarn {

class TX3DNode;

/// Whether the node itself keeps or makes something at run time that would tell two of its users apart: a sensor, a
/// script, a node of time or of sound, an interpolator or another node that turns events into events, a bindable
/// node, physics, particles, a generated texture, a light that casts shadows (whose map of them is made for one
/// place), a level of detail or a collision proxy, an Inline whose content is still to come, or a prototype node that
/// could not be expanded. Routes, imports and exports are not its class's
/// doing: `HasOwnState` looks at them.
bool NodeHasOwnState(TX3DNode& node);

/// Whether any node under `root`, `root` included, has state of its own, or holds routes, imports or exports, through
/// which events may reach inside. Such a part of the graph cannot be shared by two users as if each had its own copy.
/// Everything is searched: the choices of a Switch that are not shown, what Inline nodes have loaded, and the rest of
/// the bodies of prototype instances. The prototype nodes behind instances are not, as their values are in the body.
bool HasOwnState(TX3DNode& root);

/// Whether `test` holds for any node under `root`, `root` included, searched as `HasOwnState` searches, each node once.
bool AnyInExpansion(TX3DNode& root, TFunctionRef<bool(TX3DNode& node)> test);

} // namespace tarn
