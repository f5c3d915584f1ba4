#include "surface/Declarations.glsl"

void PLUG_material_shininess(inout float parameter)
{
    parameter *= <Texel>.a;
}
