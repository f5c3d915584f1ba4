uniform vec4 tarn_ClipPlane<Plane>;
/* VARYING-PASSTHROUGH-GEOMETRY-SHADERS */
varying float tarn_ClipDistance<Plane>;

void PLUG_vertex_eye_space(const in vec4 vertex_eye, const in vec3 normal_eye)
{
    tarn_ClipDistance<Plane> = dot(tarn_ClipPlane<Plane>, vertex_eye);
}
