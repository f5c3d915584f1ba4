#include "lighting/PhongMaterial.glsl"

vec3 get_ambient_color()
{
    vec3 ambient = tarn_MaterialAmbient;
    /* PLUG: material_light_ambient (ambient) */
    return ambient * tarn_GlobalAmbient;
}

void calculate_lighting(out vec4 result, const in vec4 vertex_eye, const in vec3 normal_eye)
{
#ifdef LIT
    MaterialInfo material_info = getPhongMaterialInfo();
    main_texture_apply(material_info.diffuse_alpha, normal_eye);

    result = vec4(get_ambient_color(), material_info.diffuse_alpha.a);
    /* PLUG: add_light (result, vertex_eye, normal_eye, material_info) */
    /* PLUG: material_occlusion (result) */

    vec3 emissive = tarn_MaterialEmissive;
    /* PLUG: material_emissive (emissive) */
    result.rgb = min(result.rgb + emissive, 1.0);
#else
    result = tarn_UnlitColor;
    /* PLUG: material_emissive (result.rgb) */

    // The main texture is the diffuse one, of which only the alpha shows without light.
    vec4 textured = result;
    main_texture_apply(textured, normal_eye);
    result.a = textured.a;
#endif
}
