uniform vec4 tarn_MaterialEmissiveAlpha;

void calculate_lighting(out vec4 result, const in vec4 vertex_eye, const in vec3 normal_eye)
{
    result = tarn_apply_color_per_vertex(tarn_MaterialEmissiveAlpha);
}
