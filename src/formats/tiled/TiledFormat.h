#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// Maps of the Tiled editor (".tmx"), with the tilesets that they name.
TModelFormat TiledFormat();

} // namespace tarn
