#pragma once

#include "x3d/nodes/tarnengine/GeneratedShadowMapNodeFields.h"
#include "x3d/nodes/texturing/GeneratedTexture.h"

namespace tarn {

/// The depths of the scene as "light" sees them.
class TGeneratedShadowMapNode : public TGeneratedTexture<TGeneratedShadowMapNodeFields> {};

} // namespace tarn
