// The fourth component tells the handedness of the tangent space.
attribute vec4 tarn_Tangent;
/* VARYING-PASSTHROUGH-GEOMETRY-SHADERS */
varying mat3 tarn_tangent_to_eye_space;

#ifdef TARN_HAS_NORMALS
uniform mat3 tarn_NormalMatrix;
#endif

void PLUG_vertex_eye_space_extended(const in vec4 vertex_eye, const in vec3 normal_eye, const in vec3 normal_object)
{
#ifdef TARN_HAS_NORMALS
    vec4 tangent_object = tarn_Tangent;
    /* PLUG: tangent_object_space (tangent_object) */

    vec3 bitangent = cross(normal_object, tangent_object.xyz) * tangent_object.w;
    mat3 tarn_tangent_to_object_space = mat3(tangent_object.xyz, bitangent, normal_object);
    tarn_tangent_to_eye_space = tarn_NormalMatrix * tarn_tangent_to_object_space;

    /* PLUG: bump_mapping_tangent_space_calculations (vertex_eye, tarn_tangent_to_object_space) */
#else
    tarn_tangent_to_eye_space = mat3(1.0);
#endif
}
