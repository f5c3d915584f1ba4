#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// The engine's own XML format for animations that give a whole model for each key frame.
TModelFormat AnimFramesFormat();

} // namespace tarn
