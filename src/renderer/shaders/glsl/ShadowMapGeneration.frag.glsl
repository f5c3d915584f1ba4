// An ordinary shadow map keeps only depths. A variance map keeps their first two moments, as a colour.

#ifdef ALPHA_TEST
uniform sampler2D tarn_texture_0;
varying vec2 tarn_TexCoord0_XY;
#endif

void main()
{
#ifdef ALPHA_TEST
    if (texture2D(tarn_texture_0, tarn_TexCoord0_XY).a < 0.5)
        discard;
#endif

#ifdef VARIANCE_SHADOW_MAPS
    float depth = gl_FragCoord.z;
    gl_FragColor = vec4(depth, depth * depth, 0.0, 1.0);
#endif
}
