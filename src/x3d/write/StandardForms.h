#pragma once

#include "base/UndoList.h"

namespace tarn {

class TX3DNode;

// Without the engine's extensions, what standard X3D cannot say is written in a form that it can. Each of these puts
// the graph in that form and adds to `undo` what puts it back. No change is reported, and the graph must be left alone
// until `undo` goes. With the extensions they do nothing.

/// Standard X3D knows no interpolation in steps, so a file would have each stepping interpolator slide from value to
/// value. Every such interpolator holds each value until the next key instead: the key repeats, first with the value
/// held, then with the next value.
void HoldStepKeys(TX3DNode& root, TUndoList& undo);

/// Standard X3D knows only the half way highlight, so a Material whose highlight follows the reflected light would
/// show one about twice as wide. Each such Material holds the shininess of the half way highlight that falls off alike
/// near its peak.
void HoldHalfWayHighlights(TX3DNode& root, TUndoList& undo);

} // namespace tarn
