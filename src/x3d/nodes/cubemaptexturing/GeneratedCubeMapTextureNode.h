#pragma once

#include "x3d/nodes/cubemaptexturing/GeneratedCubeMapTextureNodeFields.h"
#include "x3d/nodes/texturing/GeneratedTexture.h"

namespace tarn {

/// The surroundings of its shape, as the renderer captures them.
class TGeneratedCubeMapTextureNode : public TGeneratedTexture<TGeneratedCubeMapTextureNodeFields> {};

} // namespace tarn
