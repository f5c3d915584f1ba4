// What screen effects read the screen with. Functions named "screen_" count whole pixels, "screenf_" take positions in
// pixels, and "screenf_01_" take positions from 0 to 1.

#ifdef MULTI_SAMPLING
#define SCREEN_SAMPLER sampler2DMS
#else
#define SCREEN_SAMPLER sampler2D
#endif

uniform SCREEN_SAMPLER screen;
uniform int screen_width;
uniform int screen_height;

// The centre of this pixel.
varying vec2 screenf_01_position;

vec2 screenf_size()
{
    return vec2(float(screen_width), float(screen_height));
}

vec2 screenf_position()
{
    return screenf_01_position * screenf_size();
}

float screenf_x()
{
    return screenf_position().x;
}

float screenf_y()
{
    return screenf_position().y;
}

ivec2 screen_position()
{
    return ivec2(screenf_position());
}

int screen_x()
{
    return screen_position().x;
}

int screen_y()
{
    return screen_position().y;
}

#ifdef MULTI_SAMPLING

#if defined(MULTI_SAMPLING_16)
#define SCREEN_SAMPLES 16
#elif defined(MULTI_SAMPLING_8)
#define SCREEN_SAMPLES 8
#elif defined(MULTI_SAMPLING_4)
#define SCREEN_SAMPLES 4
#elif defined(MULTI_SAMPLING_2)
#define SCREEN_SAMPLES 2
#else
#define SCREEN_SAMPLES 1
#endif

vec4 screenf_read(sampler2DMS picture, vec2 position)
{
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SCREEN_SAMPLES; i++)
        sum += texelFetch(picture, ivec2(position), i);
    return sum / float(SCREEN_SAMPLES);
}

vec4 screenf_read_fast(sampler2DMS picture, vec2 position)
{
    return texelFetch(picture, ivec2(position), 0);
}

vec4 screenf_01_read(sampler2DMS picture, vec2 position)
{
    return screenf_read(picture, position * screenf_size());
}

#else

vec4 screenf_01_read(sampler2D picture, vec2 position)
{
#if __VERSION__ >= 130
    return texture(picture, position);
#else
    return texture2D(picture, position);
#endif
}

vec4 screenf_read(sampler2D picture, vec2 position)
{
    return screenf_01_read(picture, position / screenf_size());
}

vec4 screenf_read_fast(sampler2D picture, vec2 position)
{
    return screenf_read(picture, position);
}

#endif

vec4 screen_get_color(ivec2 pixel)
{
    return screenf_read(screen, vec2(pixel) + 0.5);
}

vec4 screenf_get_color(vec2 position)
{
    return screenf_read(screen, position);
}

vec4 screenf_01_get_color(vec2 position)
{
    return screenf_01_read(screen, position);
}

vec4 screenf_get_original_color()
{
    return screenf_01_get_color(screenf_01_position);
}

#ifdef DEPTH

uniform SCREEN_SAMPLER screen_depth;

float screen_get_depth(ivec2 pixel)
{
    return screenf_read(screen_depth, vec2(pixel) + 0.5).r;
}

// The fast functions read one sample where the others take the mean of all.
float screen_get_depth_fast(ivec2 pixel)
{
    return screenf_read_fast(screen_depth, vec2(pixel) + 0.5).r;
}

float screenf_get_depth(vec2 position)
{
    return screenf_read(screen_depth, position).r;
}

float screenf_get_depth_fast(vec2 position)
{
    return screenf_read_fast(screen_depth, position).r;
}

float screenf_01_get_depth(vec2 position)
{
    return screenf_01_read(screen_depth, position).r;
}

float screenf_get_original_depth()
{
    return screenf_01_get_depth(screenf_01_position);
}

#endif
