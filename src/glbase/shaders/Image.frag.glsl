uniform sampler2D image_texture;
varying vec2 tex_coord_frag;

#ifdef COLOR_UNIFORM
uniform vec4 color;
#endif

#ifdef CLIP_LINE
uniform vec3 clip_line;
#endif

void main()
{
    vec4 result = texture2D(image_texture, tex_coord_frag);

#if defined(TEXTURE_HAS_ONLY_ALPHA)
    result = vec4(color.rgb, color.a * result.a);
#elif defined(COLOR_UNIFORM)
    result *= color;
#endif

#ifdef ALPHA_TEST
    if (result.a < 0.5)
        discard;
#endif

#ifdef CLIP_LINE
    if (dot(clip_line.xy, tex_coord_frag) + clip_line.z < 0.0)
        discard;
#endif

    gl_FragColor = result;
}
