uniform vec3 tarn_FogColor;
uniform float tarn_FogVisibilityRange;
varying float tarn_FogFragCoord;

void PLUG_fog_apply(inout vec4 fragment_color, const vec3 normal_eye_fragment)
{
#ifdef TARN_FOG_EXPONENTIAL
    float remaining = tarn_FogVisibilityRange - tarn_FogFragCoord;
    float visibility = remaining > 0.0 ? exp(-tarn_FogFragCoord / remaining) : 0.0;
#else
    float visibility = 1.0 - tarn_FogFragCoord / tarn_FogVisibilityRange;
#endif
    fragment_color.rgb = mix(tarn_FogColor, fragment_color.rgb, clamp(visibility, 0.0, 1.0));
}
