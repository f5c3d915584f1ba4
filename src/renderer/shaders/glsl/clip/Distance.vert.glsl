uniform vec4 tarn_ClipPlane<Plane>;

void PLUG_vertex_eye_space(const in vec4 vertex_eye, const in vec3 normal_eye)
{
    gl_ClipDistance[<Plane>] = dot(tarn_ClipPlane<Plane>, vertex_eye);
}
