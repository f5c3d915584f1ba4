#pragma once

#include "base/UndoList.h"

namespace tarn {

class TX3DNode;

/// Standard X3D knows only the half way highlight, so without the engine's extensions a Material whose highlight
/// follows the reflected light would show one about twice as wide. While this guard lives, each such Material holds
/// the shininess of the half way highlight that falls off alike near its peak. No change is reported, and the graph
/// must be left alone meanwhile. With the extensions the guard does nothing.
class THalfWayHighlightsGuard {
public:
    explicit THalfWayHighlightsGuard(TX3DNode& root);
    THalfWayHighlightsGuard(const THalfWayHighlightsGuard&) = delete;
    THalfWayHighlightsGuard& operator=(const THalfWayHighlightsGuard&) = delete;

private:
    TUndoList FUndo;
};

} // namespace tarn
