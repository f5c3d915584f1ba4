// Darkens a pixel by how much of its neighbourhood, in the depth buffer, lies nearer to the camera.

uniform float near;
uniform float far;

#define PI 3.14159265
#define SSAO_SAMPLES 6
#define SSAO_RINGS 3

float linear_depth(ivec2 position)
{
    float depth = screen_get_depth_fast(position);
    return 2.0 * near / (far + near - depth * (far - near));
}

// How much a neighbour at depth d2 occludes a pixel at depth d1.
float compare(float d1, float d2)
{
    float difference = d1 - d2;
    float near_enough = sqrt(clamp(1.0 - difference / (60.0 / (far - near)), 0.0, 1.0));
    return min(0.8, max(0.0, difference - 0.0001) * 100.0) * near_enough;
}

vec2 noise(vec2 position)
{
    float x = fract(sin(dot(position, vec2(12.9898, 78.233))) * 43758.5453);
    float y = fract(sin(dot(position, vec2(12.9898, 78.233) * 2.0)) * 43758.5453);
    return vec2(x, y) * 0.004;
}

void main()
{
    ivec2 position = screen_position();
    float depth = linear_depth(position);
    vec2 n = noise(vec2(position));
    float w = (1.0 / float(screen_width)) / clamp(depth, 0.05, 1.0) + n.x * (1.0 - n.x);
    float h = (1.0 / float(screen_height)) / clamp(depth, 0.05, 1.0) + n.y * (1.0 - n.y);
    w *= float(screen_width) / 2.0;
    h *= float(screen_height) / 2.0;

    float ao = 0.0;
    float s = 0.0;
    float fade = 1.0;
    for (int i = 0; i < SSAO_RINGS; i++) {
        fade *= 0.5;
        int samples = SSAO_SAMPLES * i;
        for (int j = 0; j < samples; j++) {
            float angle = float(j) * 2.0 * PI / float(samples);
            ivec2 offset = ivec2(cos(angle) * float(i) * w, sin(angle) * float(i) * h);
            ao += compare(depth, linear_depth(position + offset)) * fade;
            s += fade;
        }
    }
    ao = 1.0 - ao / s;
    ao = ao * 0.8 + 0.2;
    gl_FragColor = vec4(screen_get_color(position).rgb * ao, 1.0);
}
