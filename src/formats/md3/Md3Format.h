#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// Quake 3 MD3, with the skin file and the "animation.cfg" beside it. An anchor such as "#skin:red" chooses the skin.
TModelFormat Md3Format();

} // namespace tarn
