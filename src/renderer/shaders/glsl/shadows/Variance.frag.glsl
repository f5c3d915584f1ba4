#include "shadows/Declarations.glsl"

// The map holds the mean of the depth and of its square; Chebyshev's inequality bounds the part that is lit.
float shadow(sampler2D shadowMap, const shadowsPrecision vec4 shadowMapCoord, const in float size)
{
    vec2 coord2 = shadowMapCoord.st / shadowMapCoord.q;
    if (shadowMapCoord.z < 0.0 || coord2 != clamp(coord2, 0.0, 1.0))
        return 0.0;

    vec4 moments = texture2D(shadowMap, coord2);
    float depth = shadowMapCoord.z / shadowMapCoord.q;
    if (depth <= moments[0])
        return 1.0;

    // Rounding can take the variance of a flat map below zero.
    float variance = max(moments[1] - moments[0] * moments[0], 0.0);
    float behind = moments[0] - depth;
    return variance / (variance + behind * behind);
}
