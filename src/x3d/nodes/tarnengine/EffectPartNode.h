#pragma once

#include "x3d/nodes/shaders/ShaderSource.h"
#include "x3d/nodes/tarnengine/EffectPartNodeFields.h"

namespace tarn {

/// The code of an Effect for one shader stage.
class TEffectPartNode : public TShaderSource<TEffectPartNodeFields> {};

} // namespace tarn
