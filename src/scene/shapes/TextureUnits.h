#pragma once

#include <cstddef>

namespace tarn {

class TShape;

/// How many sets of texture coordinates the shape's material, textures and font need.
size_t TexCoordsNeeded(TShape& shape);

} // namespace tarn
