#pragma once

#include "x3d/io/Encoding.h"

#include <string_view>

namespace tarn {

/// Reads the model and writes it to standard output as X3D. Throws when either fails.
void WriteModel(std::string_view url, TX3DEncoding encoding);

} // namespace tarn
