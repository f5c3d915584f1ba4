#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// The engine's own sprite sheets (".tarn-sprite-sheet").
TModelFormat TarnSpriteSheetFormat();

/// Starling texture atlases (".starling-xml"). The URL's anchor may set "fps" and "anim-naming".
TModelFormat StarlingSpriteSheetFormat();

} // namespace tarn
