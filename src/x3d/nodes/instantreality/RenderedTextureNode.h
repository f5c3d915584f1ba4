#pragma once

#include "x3d/nodes/instantreality/RenderedTextureNodeFields.h"
#include "x3d/nodes/texturing/GeneratedTexture.h"

namespace tarn {

/// The scene as it is seen from "viewpoint", or from the camera.
class TRenderedTextureNode : public TGeneratedTexture<TRenderedTextureNodeFields> {};

} // namespace tarn
