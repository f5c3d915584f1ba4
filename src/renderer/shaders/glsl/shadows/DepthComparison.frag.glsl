#include "shadows/Declarations.glsl"

float tarnShadow2D(sampler2DShadow shadowMap, const in vec3 coord)
{
#ifdef TARN_GLSL_VERSION_UPGRADE
    return texture(shadowMap, coord);
#else
    return shadow2D(shadowMap, coord).r;
#endif
}

float tarnShadow2DProj(sampler2DShadow shadowMap, const in vec4 coord)
{
#ifdef TARN_GLSL_VERSION_UPGRADE
    return textureProj(shadowMap, coord);
#else
    return shadow2DProj(shadowMap, coord).r;
#endif
}

// The mean of the samples at the four corners of a rectangle around the coordinate.
float shadow_corners(sampler2DShadow shadowMap, const in vec4 coord, const in float x, const in float y)
{
    return (tarnShadow2DProj(shadowMap, coord + vec4(-x, -y, 0.0, 0.0)) +
            tarnShadow2DProj(shadowMap, coord + vec4(-x, y, 0.0, 0.0)) +
            tarnShadow2DProj(shadowMap, coord + vec4(x, y, 0.0, 0.0)) +
            tarnShadow2DProj(shadowMap, coord + vec4(x, -y, 0.0, 0.0))) / 4.0;
}

float shadow(sampler2DShadow shadowMap, const shadowsPrecision vec4 shadowMapCoord, const in float size)
{
    // The projection works backwards too, but the light does not.
    if (shadowMapCoord.z < 0.0)
        return 0.0;

    vec2 coord2 = shadowMapCoord.st / shadowMapCoord.q;
    if (coord2 != clamp(coord2, 0.0, 1.0))
        return 1.0;

#if defined(PCF4_BILINEAR)
    vec2 low = floor(size * coord2) / size;
    vec2 high = low + 1.0 / size;
    vec2 weight = fract(size * coord2);
    float z = shadowMapCoord.z / shadowMapCoord.w;

    float left = mix(tarnShadow2D(shadowMap, vec3(low, z)), tarnShadow2D(shadowMap, vec3(low.x, high.y, z)), weight.y);
    float right = mix(tarnShadow2D(shadowMap, vec3(high.x, low.y, z)), tarnShadow2D(shadowMap, vec3(high, z)), weight.y);
    return mix(left, right, weight.x);
#elif defined(PCF4)
    float offset = shadowMapCoord.w / size;
    return shadow_corners(shadowMap, shadowMapCoord, offset, offset);
#elif defined(PCF16)
    float inner = 0.5 * shadowMapCoord.w / size;
    float outer = 3.0 * inner;
    return (shadow_corners(shadowMap, shadowMapCoord, inner, inner) +
            shadow_corners(shadowMap, shadowMapCoord, inner, outer) +
            shadow_corners(shadowMap, shadowMapCoord, outer, inner) +
            shadow_corners(shadowMap, shadowMapCoord, outer, outer)) / 4.0;
#else
    return tarnShadow2DProj(shadowMap, shadowMapCoord);
#endif
}
