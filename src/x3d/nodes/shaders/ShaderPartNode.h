/*
 * Gives the shader part node its cached loading of source.
 */
#pragma once

#include "x3d/nodes/shaders/ShaderPartNodeFields.h"
#include "x3d/nodes/shaders/ShaderSource.h"

namespace tarn {

class TShaderPartNode : public TShaderSource<TShaderPartNodeFields> {};

} // namespace tarn
