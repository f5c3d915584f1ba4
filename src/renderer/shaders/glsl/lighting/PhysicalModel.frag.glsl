// The metallic-roughness model of glTF 2.0.

uniform vec4 tarn_MaterialBaseAlpha;
uniform vec3 tarn_MaterialEmissive;
uniform float tarn_MaterialMetallic;
uniform float tarn_MaterialRoughness;

const float M_PI = 3.141592653589793;

// The direction to the light must be normalized.
AngularInfo getAngularInfo(const in vec3 pointToLight, const in vec3 normal, const in vec3 view)
{
    vec3 n = normalize(normal);
    vec3 v = normalize(view);
    vec3 l = pointToLight;
    vec3 h = normalize(l + v);

    return AngularInfo(clamp(dot(n, l), 0.0, 1.0), clamp(dot(n, v), 0.0, 1.0), clamp(dot(n, h), 0.0, 1.0),
                       clamp(dot(l, h), 0.0, 1.0), clamp(dot(v, h), 0.0, 1.0), vec3(0.0));
}

// Lambert.
vec3 diffuse(const in MaterialInfo material)
{
    return material.diffuseColor / M_PI;
}

// Fresnel, as Schlick approximates it.
vec3 specularReflection(const in MaterialInfo material, const in AngularInfo angles)
{
    return mix(material.reflectance0, material.reflectance90, pow(clamp(1.0 - angles.VdotH, 0.0, 1.0), 5.0));
}

// Smith's joint shadowing and masking.
float visibilityOcclusion(const in MaterialInfo material, const in AngularInfo angles)
{
    float r2 = material.alphaRoughness * material.alphaRoughness;
    float GGXV = angles.NdotL * sqrt(angles.NdotV * angles.NdotV * (1.0 - r2) + r2);
    float GGXL = angles.NdotV * sqrt(angles.NdotL * angles.NdotL * (1.0 - r2) + r2);
    float GGX = GGXV + GGXL;
    return GGX > 0.0 ? 0.5 / GGX : 0.0;
}

// GGX. A perfect mirror would divide zero by zero at the centre of its highlight.
float microfacetDistribution(const in MaterialInfo material, const in AngularInfo angles)
{
    float r2 = material.alphaRoughness * material.alphaRoughness;
    float f = (angles.NdotH * r2 - angles.NdotH) * angles.NdotH + 1.0;
    return r2 / max(M_PI * f * f, 1e-20);
}

MaterialInfo getPhysicalMaterialInfo(const in vec4 base)
{
    const vec3 f0 = vec3(0.04);

    float perceptualRoughness = tarn_MaterialRoughness;
    float metallic = tarn_MaterialMetallic;
    /* PLUG: material_metallic_roughness (metallic, perceptualRoughness) */

    MaterialInfo material;
    material.diffuseColor = base.rgb * (vec3(1.0) - f0) * (1.0 - metallic);
    material.specularColor = mix(f0, base.rgb, metallic);
    material.perceptualRoughness = clamp(perceptualRoughness, 0.0, 1.0);
    material.alphaRoughness = material.perceptualRoughness * material.perceptualRoughness;

    // What reflects less than 2% head-on is taken to be in shadow, and does not gleam at grazing angles either.
    float reflectance = max(max(material.specularColor.r, material.specularColor.g), material.specularColor.b);
    material.reflectance0 = material.specularColor;
    material.reflectance90 = vec3(clamp(reflectance * 50.0, 0.0, 1.0));
    return material;
}

void calculate_lighting(out vec4 result, const in vec4 vertex_eye, const in vec3 normal_eye)
{
    vec4 base = tarn_apply_color_per_vertex(tarn_MaterialBaseAlpha);
    main_texture_apply(base, normal_eye);

    vec3 view = normalize(-vertex_eye.xyz);
    MaterialInfo material_info = getPhysicalMaterialInfo(base);

    result = vec4(0.0, 0.0, 0.0, base.a);
    /* PLUG: add_light (result, vertex_eye, normal_eye, material_info, view) */
    /* PLUG: material_occlusion (result) */

    vec3 emissive = tarn_MaterialEmissive;
    /* PLUG: material_emissive (emissive) */
    result.rgb += emissive;
}
