#include "lighting/LightSource.glsl"

AngularInfo getAngularInfo(const in vec3 pointToLight, const in vec3 normal, const in vec3 view);
vec3 diffuse(const in MaterialInfo material);
vec3 specularReflection(const in MaterialInfo material, const in AngularInfo angles);
float visibilityOcclusion(const in MaterialInfo material, const in AngularInfo angles);
float microfacetDistribution(const in MaterialInfo material, const in AngularInfo angles);

void PLUG_add_light(inout vec4 color, const in vec4 vertex_eye, const in vec3 normal_eye,
                    const in MaterialInfo material_info, const in vec3 view)
{
    vec3 light_dir;
    float scale = light<Light>_arriving(vertex_eye, normal_eye, light_dir);

    AngularInfo angles = getAngularInfo(light_dir, normal_eye, view);
    if (angles.NdotL > 0.0) {
        vec3 F = specularReflection(material_info, angles);
        float Vis = visibilityOcclusion(material_info, angles);
        float D = microfacetDistribution(material_info, angles);

        vec3 diffuse_term = (1.0 - F) * diffuse(material_info) * light<Light>_diffuse_color(light_dir);
        vec3 specular_term = F * Vis * D * light<Light>_specular_color(light_dir);
        color.rgb += angles.NdotL * (diffuse_term + specular_term) * scale;
    }
}
