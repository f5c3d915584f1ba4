#include "surface/Declarations.glsl"

void PLUG_material_<Kind>(inout vec3 parameter)
{
    parameter *= tarn_texture_color_to_linear(<Texel>.rgb);
}
