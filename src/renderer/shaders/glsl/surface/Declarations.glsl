#include "ColorSpaceDeclarations.glsl"

uniform <SamplerType> tarn_SurfaceTexture_<Kind>;
varying vec4 <Coord>;
