uniform vec4 tarn_MaterialDiffuseAlpha;
uniform vec3 tarn_MaterialAmbient;
uniform vec3 tarn_MaterialSpecular;
uniform float tarn_MaterialShininess;
uniform bool tarn_MaterialReflectedHighlight;
uniform vec3 tarn_MaterialEmissive;
uniform vec3 tarn_GlobalAmbient;
uniform vec4 tarn_UnlitColor;

MaterialInfo getPhongMaterialInfo()
{
    MaterialInfo material_info;
    material_info.ambient = tarn_MaterialAmbient;
    /* PLUG: material_ambient (material_info.ambient) */
    material_info.specular = tarn_MaterialSpecular;
    /* PLUG: material_specular (material_info.specular) */
    material_info.shininess = tarn_MaterialShininess;
    /* PLUG: material_shininess (material_info.shininess) */
    material_info.reflected_highlight = tarn_MaterialReflectedHighlight;
    material_info.diffuse_alpha = tarn_apply_color_per_vertex(tarn_MaterialDiffuseAlpha);
    return material_info;
}
