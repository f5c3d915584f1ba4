varying float tarn_ClipDistance<Plane>;

void PLUG_main_texture_apply(inout vec4 fragment_color, const in vec3 normal)
{
    if (tarn_ClipDistance<Plane> < 0.0)
        discard;
}
