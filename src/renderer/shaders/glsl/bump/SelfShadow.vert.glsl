uniform vec3 tarn_LightSource0Position;
/* VARYING-PASSTHROUGH-GEOMETRY-SHADERS */
varying vec3 tarn_light_direction_tangent_space;

void PLUG_bump_mapping_parallax_tangent_space_calculations(const in vec4 vertex_eye, const in mat3 eye_to_tangent_space)
{
    vec3 light_dir = tarn_LightSource0Position;
#ifdef TARN_LIGHT0_POSITIONAL
    light_dir -= vertex_eye.xyz;
#endif
    tarn_light_direction_tangent_space = eye_to_tangent_space * normalize(light_dir);
}
