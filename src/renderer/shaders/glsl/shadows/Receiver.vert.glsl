uniform mat4 tarn_projector_matrix_<Unit>;
/* VARYING-PASSTHROUGH-GEOMETRY-SHADERS */
varying vec4 tarn_projected_tex_coord_<Unit>;

void PLUG_vertex_eye_space(const in vec4 vertex_eye, const in vec3 normal_eye)
{
    tarn_projected_tex_coord_<Unit> = tarn_projector_matrix_<Unit> * vertex_eye;
}
