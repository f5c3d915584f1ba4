#pragma once

#include "math/Matrix.h"

namespace tarn {

class TShapeCache;
class TX3DGLSLProgram;

// These draw the arrays of a cache that is up to date, and return the number of strips, fans or other runs in them.

/// The program must be current, with its uniforms set; `modelView` is the one that it was given.
size_t DrawWithProgram(TShapeCache& cache, TX3DGLSLProgram& program, const TMatrix4& modelView);
size_t DrawFixedFunction(const TShapeCache& cache, bool needsNormals, bool needsColors);

} // namespace tarn
