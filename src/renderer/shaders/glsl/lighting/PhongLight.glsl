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
        vec3 to_eye = -normalize(vertex_eye.xyz);
        float highlight;
        if (material_info.reflected_highlight) {
            // Below an exponent of 1 the highlight flattens towards the specular colour, which it shows all over at 0:
            // the floor keeps that so where the light reflects away from the eye too.
            highlight = pow(max(dot(reflect(-light_dir, normal_eye), to_eye), 1e-3), material_info.shininess);
        } else {
            // The shininess may be zero, and zero to the power of zero is undefined.
            highlight = pow(max(dot(normalize(light_dir + to_eye), normal_eye), 1e-20), material_info.shininess);
        }
        light_color += light<Light>_specular_color(light_dir) * material_info.specular * highlight;
    }
#endif

    color.rgb += light_color * scale;
}
