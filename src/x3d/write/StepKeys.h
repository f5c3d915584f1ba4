#pragma once

#include "base/UndoList.h"

namespace tarn {

class TX3DNode;

/// Standard X3D knows no interpolation in steps, so without the engine's extensions a file would have each stepping
/// interpolator slide from value to value. While this guard lives, every such interpolator holds each value until the
/// next key instead: the key repeats, first with the value held, then with the next value. No change is reported, and
/// the graph must be left alone meanwhile. With the extensions the guard does nothing.
class TStepKeysGuard {
public:
    explicit TStepKeysGuard(TX3DNode& root);
    TStepKeysGuard(const TStepKeysGuard&) = delete;
    TStepKeysGuard& operator=(const TStepKeysGuard&) = delete;

private:
    TUndoList FUndo;
};

} // namespace tarn
