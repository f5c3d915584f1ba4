uniform sampler2D tarn_normal_map;
uniform float tarn_parallax_bm_scale;
varying vec3 tarn_light_direction_tangent_space;

float tarn_bm_height;
vec2 tarn_parallax_tex_coord;

// Walks from the point that is seen towards the first light, and darkens it if the heights are in the way.
void PLUG_steep_parallax_shadow_apply(inout vec4 fragment_color)
{
    vec3 to_light = normalize(tarn_light_direction_tangent_space);
    float num_steps = mix(30.0, 10.0, to_light.z);
    float height_step = 1.0 / num_steps;
    vec2 delta = to_light.xy * tarn_parallax_bm_scale / (to_light.z * num_steps);

    // The first step is always taken, or the point would shade itself.
    float height = tarn_bm_height + height_step;
    vec2 tex_coord = tarn_parallax_tex_coord + delta;
    float surface = texture2D(tarn_normal_map, tex_coord).a;
    while (surface < height && height < 1.0) {
        height += height_step;
        tex_coord += delta;
        surface = texture2D(tarn_normal_map, tex_coord).a;
    }

    if (surface >= height)
        fragment_color.rgb /= 2.0;
}
