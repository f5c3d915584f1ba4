// The alpha of the normal map is the height.
uniform sampler2D tarn_normal_map;
uniform float tarn_parallax_bm_scale;
varying vec3 tarn_vertex_to_eye_in_tangent_space;

#ifdef TARN_BUMP_MAPPING_PARALLAX_STEEP
// Where the ray of sight met the surface. Without a texture to shift it stays at the top, where nothing shades it.
float tarn_bm_height = 1.0;
vec2 tarn_parallax_tex_coord = vec2(0.0);
#endif

void PLUG_texture_coord_shift(inout vec2 tex_coord)
{
    vec3 to_eye = normalize(tarn_vertex_to_eye_in_tangent_space);

#ifdef TARN_BUMP_MAPPING_PARALLAX_STEEP
    float num_steps = mix(30.0, 10.0, to_eye.z);
#ifdef TARN_BUGGY_BUMP_MAPPING_NUM_STEPS
    num_steps = clamp(num_steps, 10.0, 30.0);
#endif
    float height_step = 1.0 / num_steps;
    vec2 delta = -to_eye.xy * tarn_parallax_bm_scale / (to_eye.z * num_steps);

    float height = 1.0;
    tarn_bm_height = texture2D(tarn_normal_map, tex_coord).a;
    while (tarn_bm_height < height) {
        height -= height_step;
        tex_coord += delta;
        tarn_bm_height = texture2D(tarn_normal_map, tex_coord).a;
    }
    tarn_parallax_tex_coord = tex_coord;
#else
    float height = (texture2D(tarn_normal_map, tex_coord).a - 0.5) * tarn_parallax_bm_scale;
    tex_coord += height * to_eye.xy;
#endif
}
