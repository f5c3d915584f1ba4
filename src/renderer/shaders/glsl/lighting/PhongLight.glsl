#include "lighting/LightSource.glsl"

#ifdef LIGHT<Light>_HAS_AMBIENT
uniform vec3 tarn_LightSource<Light>AmbientColor;
#endif

void PLUG_add_light(inout vec4 color, const in vec4 vertex_eye, const in vec3 normal_eye,
                    const in MaterialInfo material_info)
{
    vec3 light_dir;
    float scale = light<Light>_arriving(vertex_eye, normal_eye, light_dir);

    float diffuse_factor = max(dot(normal_eye, light_dir), 0.0);
    vec3 light_color = light<Light>_diffuse_color(light_dir) * material_info.diffuse_alpha.rgb * diffuse_factor;

#ifdef LIGHT<Light>_HAS_AMBIENT
    light_color += tarn_LightSource<Light>AmbientColor * material_info.ambient;
#endif

#ifdef LIGHT<Light>_HAS_SPECULAR
    if (diffuse_factor != 0.0) {
        vec3 half_way = normalize(light_dir - normalize(vertex_eye.xyz));
        // The shininess may be zero, and zero to the power of zero is undefined.
        float highlight = pow(max(dot(half_way, normal_eye), 1e-20), material_info.shininess);
        light_color += light<Light>_specular_color(light_dir) * material_info.specular * highlight;
    }
#endif

    color.rgb += light_color * scale;
}
