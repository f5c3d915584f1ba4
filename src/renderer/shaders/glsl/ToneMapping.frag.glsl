const float GAMMA = 2.2;
const float INV_GAMMA = 1.0 / GAMMA;

vec3 tarn_texture_color_to_linear(const in vec3 srgbIn)
{
#ifdef TARN_GAMMA_CORRECTION
    return pow(srgbIn, vec3(GAMMA));
#else
    return srgbIn;
#endif
}

vec4 tarn_texture_color_to_linear(const in vec4 srgbIn)
{
    return vec4(tarn_texture_color_to_linear(srgbIn.rgb), srgbIn.a);
}

vec3 LINEARtoSRGB(const in vec3 color)
{
#ifdef TARN_GAMMA_CORRECTION
    return pow(color, vec3(INV_GAMMA));
#else
    return color;
#endif
}

vec3 toneMapUncharted2Impl(const in vec3 color)
{
    const float A = 0.15;
    const float B = 0.50;
    const float C = 0.10;
    const float D = 0.20;
    const float E = 0.02;
    const float F = 0.30;
    return (color * (A * color + C * B) + D * E) / (color * (A * color + B) + D * F) - E / F;
}

vec3 toneMapUncharted(const in vec3 color)
{
    const float WHITE = 11.2;
    // Rounding can take black below zero, where the power is undefined.
    return LINEARtoSRGB(max(toneMapUncharted2Impl(2.0 * color) / toneMapUncharted2Impl(vec3(WHITE)), 0.0));
}

vec3 toneMapHejlRichard(const in vec3 color)
{
    vec3 lifted = max(color - 0.004, 0.0);
    vec3 mapped = (lifted * (6.2 * lifted + 0.5)) / (lifted * (6.2 * lifted + 1.7) + 0.06);

    // The curve has the gamma correction built in.
#ifdef TARN_GAMMA_CORRECTION
    return mapped;
#else
    return pow(mapped, vec3(GAMMA));
#endif
}

vec3 toneMapACES(const in vec3 color)
{
    const float A = 2.51;
    const float B = 0.03;
    const float C = 2.43;
    const float D = 0.59;
    const float E = 0.14;
    return LINEARtoSRGB(clamp((color * (A * color + B)) / (color * (C * color + D) + E), 0.0, 1.0));
}

vec3 tarn_linear_to_screen(const in vec3 color)
{
#if defined(TARN_TONE_MAPPING) && defined(TARN_TONE_MAPPING_UNCHARTED)
    return toneMapUncharted(color);
#elif defined(TARN_TONE_MAPPING) && defined(TARN_TONE_MAPPING_HEJLRICHARD)
    return toneMapHejlRichard(color);
#elif defined(TARN_TONE_MAPPING) && defined(TARN_TONE_MAPPING_ACES)
    return toneMapACES(color);
#else
    return LINEARtoSRGB(color);
#endif
}
