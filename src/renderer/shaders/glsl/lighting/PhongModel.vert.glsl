#include "lighting/PhongMaterial.glsl"

vec3 get_ambient_color()
{
    return tarn_MaterialAmbient * tarn_GlobalAmbient;
}

void calculate_lighting(out vec4 result, const in vec4 vertex_eye, const in vec3 normal_eye)
{
#ifdef LIT
    MaterialInfo material_info = getPhongMaterialInfo();

    result = vec4(get_ambient_color(), material_info.diffuse_alpha.a);
    /* PLUG: add_light (result, vertex_eye, normal_eye, material_info) */

    result.rgb = min(result.rgb + tarn_MaterialEmissive, 1.0);
#else
    result = tarn_UnlitColor;
#endif
}
