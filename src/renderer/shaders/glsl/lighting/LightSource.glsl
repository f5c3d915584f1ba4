// What all lighting models know of light number <Light>. Positions and directions are in eye space.

uniform vec3 tarn_LightSource<Light>Color;

#ifdef LIGHT<Light>_TYPE_PUNCTUAL
// For a directional light, the direction towards it.
uniform vec3 tarn_LightSource<Light>Position;
#endif

#ifdef LIGHT<Light>_TYPE_SPOT
uniform vec3 tarn_LightSource<Light>SpotDirection;
uniform float tarn_LightSource<Light>SpotCosCutoff;
#endif

#ifdef LIGHT<Light>_HAS_BEAM_WIDTH
// In radians.
uniform float tarn_LightSource<Light>SpotCutoff;
uniform float tarn_LightSource<Light>BeamWidth;
#endif

#ifdef LIGHT<Light>_HAS_SPOT_EXPONENT
uniform float tarn_LightSource<Light>SpotExponent;
#endif

#ifdef LIGHT<Light>_HAS_ATTENUATION
// Constant, linear and quadratic.
uniform vec3 tarn_LightSource<Light>Attenuation;
#endif

#ifdef LIGHT<Light>_HAS_RADIUS
uniform float tarn_LightSource<Light>Radius;
#endif

// An environment without a texture is black. Its sampler is left out: unbound, it would claim unit 0 for a cube map.
#ifdef LIGHT<Light>_HAS_DIFFUSE_TEXTURE
uniform samplerCube diffuseTexture;
#endif
#ifdef LIGHT<Light>_HAS_SPECULAR_TEXTURE
uniform samplerCube specularTexture;
#endif

vec3 light<Light>_diffuse_color(const in vec3 light_dir)
{
#if defined(LIGHT<Light>_HAS_DIFFUSE_TEXTURE)
    return tarn_LightSource<Light>Color * textureCube(diffuseTexture, light_dir).rgb;
#elif defined(LIGHT<Light>_TYPE_ENVIRONMENT)
    return vec3(0.0);
#else
    return tarn_LightSource<Light>Color;
#endif
}

vec3 light<Light>_specular_color(const in vec3 light_dir)
{
#if defined(LIGHT<Light>_HAS_SPECULAR_TEXTURE)
    return tarn_LightSource<Light>Color * textureCube(specularTexture, light_dir).rgb;
#elif defined(LIGHT<Light>_TYPE_ENVIRONMENT)
    return vec3(0.0);
#else
    return tarn_LightSource<Light>Color;
#endif
}

// The part of the light that arrives at a point, and the direction towards the light.
float light<Light>_arriving(const in vec4 vertex_eye, const in vec3 normal_eye, out vec3 light_dir)
{
#if defined(LIGHT<Light>_TYPE_POSITIONAL)
    light_dir = tarn_LightSource<Light>Position - vertex_eye.xyz;
    float light_distance = length(light_dir);
    light_dir /= light_distance;
#elif defined(LIGHT<Light>_TYPE_PUNCTUAL)
    light_dir = normalize(tarn_LightSource<Light>Position);
#else
    light_dir = normal_eye;
#endif

#ifdef LIGHT<Light>_TYPE_SPOT
    float spot_cos = dot(normalize(tarn_LightSource<Light>SpotDirection), -light_dir);
    if (spot_cos < tarn_LightSource<Light>SpotCosCutoff)
        return 0.0;
#endif

    float scale = 1.0;
    /* PLUG: light_scale (scale, normal_eye, light_dir) */

#ifdef LIGHT<Light>_HAS_BEAM_WIDTH
    float fade_angle = tarn_LightSource<Light>SpotCutoff - tarn_LightSource<Light>BeamWidth;
    if (fade_angle > 0.0)
        scale *= clamp((tarn_LightSource<Light>SpotCutoff - acos(min(spot_cos, 1.0))) / fade_angle, 0.0, 1.0);
#endif

#ifdef LIGHT<Light>_HAS_SPOT_EXPONENT
    // A cone may be wider than a half-space, and the power is defined only for a positive base.
    scale *= pow(max(spot_cos, 1e-20), tarn_LightSource<Light>SpotExponent);
#endif

#ifdef LIGHT<Light>_HAS_ATTENUATION
    vec3 distance_powers = vec3(1.0, light_distance, light_distance * light_distance);
    scale /= max(1.0, dot(tarn_LightSource<Light>Attenuation, distance_powers));
#endif

#ifdef LIGHT<Light>_HAS_RADIUS
    if (light_distance >= tarn_LightSource<Light>Radius)
        scale = 0.0;
#endif

    return scale;
}
