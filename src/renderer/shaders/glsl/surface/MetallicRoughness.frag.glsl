#include "surface/Declarations.glsl"

void PLUG_material_metallic_roughness(inout float metallic, inout float roughness)
{
    vec4 texel = <Texel>;
    metallic *= texel.b;
    roughness *= texel.g;
}
