#include "ColorSpaceDeclarations.glsl"

vec2 texture_coord_shifted(in vec2 tex_coord)
{
    /* PLUG: texture_coord_shift (tex_coord) */
    return tex_coord;
}
