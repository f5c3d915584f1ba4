#include "surface/Declarations.glsl"

uniform float tarn_MaterialOcclusionStrength;

void PLUG_material_occlusion(inout vec4 color)
{
    color.rgb = mix(color.rgb, color.rgb * <Texel>.r, tarn_MaterialOcclusionStrength);
}
