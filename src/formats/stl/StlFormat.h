#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// STL: both encodings are read, and the binary one is written.
TModelFormat StlFormat();

} // namespace tarn
