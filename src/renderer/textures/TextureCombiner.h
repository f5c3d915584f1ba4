#pragma once

#include "math/Vector.h"

namespace tarn {

struct TTextureEnv;

// How the fixed-function pipeline combines the texture of the active unit. With shaders these do nothing.

/// Multiplies the colour so far by the texture.
void SetModulatingCombiner();
void SetTextureCombiner(const TTextureEnv& env, const TVector4& constantColor);

} // namespace tarn
