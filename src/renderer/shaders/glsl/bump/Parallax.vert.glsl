uniform mat4 tarn_ModelViewMatrix;
/* VARYING-PASSTHROUGH-GEOMETRY-SHADERS */
varying vec3 tarn_vertex_to_eye_in_tangent_space;

// GLSL 1.10 has none of its own.
mat3 tarnTranspose(const in mat3 m)
{
    return mat3(m[0][0], m[1][0], m[2][0],
                m[0][1], m[1][1], m[2][1],
                m[0][2], m[1][2], m[2][2]);
}

void PLUG_bump_mapping_tangent_space_calculations(const in vec4 vertex_eye, const in mat3 tangent_to_object_space)
{
    mat3 object_to_eye_space =
        mat3(tarn_ModelViewMatrix[0].xyz, tarn_ModelViewMatrix[1].xyz, tarn_ModelViewMatrix[2].xyz);
    mat3 eye_to_tangent_space = tarnTranspose(tangent_to_object_space) * tarnTranspose(object_to_eye_space);
    tarn_vertex_to_eye_in_tangent_space = normalize(eye_to_tangent_space * -vertex_eye.xyz);

    /* PLUG: bump_mapping_parallax_tangent_space_calculations (vertex_eye, eye_to_tangent_space) */
}
