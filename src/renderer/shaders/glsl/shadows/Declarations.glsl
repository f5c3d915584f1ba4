#ifndef shadowsPrecision
#define shadowsPrecision
#endif

// How much of the light reaches a point, from 0 to 1. The size of the map is in texels.
float shadow(<ShadowSampler> shadowMap, const shadowsPrecision vec4 shadowMapCoord, const in float size);
