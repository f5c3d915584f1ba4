attribute float tarn_FogCoord;
/* VARYING-PASSTHROUGH-GEOMETRY-SHADERS */
varying float tarn_FogFragCoord;

void PLUG_vertex_eye_space(const in vec4 vertex_eye, const in vec3 normal_eye)
{
#ifdef TARN_FOG_PASSED_COORDINATE
    tarn_FogFragCoord = tarn_FogCoord;
#else
    tarn_FogFragCoord = -vertex_eye.z;
#endif
}
