#include "shadows/Declarations.glsl"

uniform <ShadowSampler> tarn_shadow_map_<Unit>;
varying shadowsPrecision vec4 tarn_projected_tex_coord_<Unit>;

void PLUG_light_scale(inout float scale, const in vec3 normal_eye, const in vec3 light_dir)
{
    scale *= shadow(tarn_shadow_map_<Unit>, tarn_projected_tex_coord_<Unit>, <Size>.0);
}
