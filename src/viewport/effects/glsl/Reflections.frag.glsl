// Mixes in the colour that the reflected view ray meets, marching it through the depth buffer.

uniform float near;
uniform float far;
uniform float defaultSurfaceGlossiness;
uniform mat4 tarn_ViewProjectionMatrix;
uniform mat4 tarn_ViewProjectionMatrixInverse;
uniform vec3 tarn_CameraPosition;

#define INITIAL_STEP_LENGTH 1.0
#define RAY_SAMPLES 16
#define NEARBY_SAMPLES 4
#define DEPTH_TEST_BIAS 0.0001

const vec2 near_fade = vec2(0.01, 1.0);
const vec2 far_fade = vec2(20.0, 300.0);

float linear_depth(float depth)
{
    return 2.0 * near / (far + near - depth * (far - near));
}

vec3 world_to_screen(vec3 point)
{
    vec4 projected = tarn_ViewProjectionMatrix * vec4(point, 1.0);
    return projected.xyz / projected.w * 0.5 + 0.5;
}

vec3 screen_to_world(vec2 position, float depth)
{
    vec4 world = tarn_ViewProjectionMatrixInverse * vec4(vec3(position, depth) * 2.0 - 1.0, 1.0);
    return world.xyz / world.w;
}

vec3 world_at(vec2 position)
{
    return screen_to_world(position, screenf_01_get_depth(position));
}

void main()
{
    vec2 position = screenf_01_position;
    vec4 base_color = screenf_01_get_color(position);
    float depth = screenf_01_get_depth(position);
    if (depth == 1.0) {
        gl_FragColor = base_color;
        return;
    }

    vec2 pixel = vec2(1.0 / float(screen_width), 1.0 / float(screen_height));
    vec3 origin = screen_to_world(position, depth);
    vec3 right = world_at(position + vec2(pixel.x, 0.0));
    vec3 up = world_at(position + vec2(0.0, pixel.y));
    vec3 normal = normalize(cross(up - origin, right - origin));
    float glossiness = defaultSurfaceGlossiness;
    vec3 direction = normalize(reflect(normalize(origin - tarn_CameraPosition), normal));
    float origin_depth = linear_depth(depth);

    vec2 nearby[NEARBY_SAMPLES];
    nearby[0] = vec2(pixel.x, 0.0);
    nearby[1] = vec2(-pixel.x, 0.0);
    nearby[2] = vec2(0.0, pixel.y);
    nearby[3] = vec2(0.0, -pixel.y);

    float step_length = INITIAL_STEP_LENGTH;
    vec3 result = vec3(-1.0);
    float strength = 0.0;
    for (int i = 0; i < RAY_SAMPLES; i++) {
        vec3 sample_screen = world_to_screen(origin + direction * step_length);
        float sample_depth = linear_depth(sample_screen.z);
        vec3 surface = screen_to_world(sample_screen.xy, screenf_01_get_depth(sample_screen.xy));
        float dist = distance(origin, surface);
        for (int k = -1; k < NEARBY_SAMPLES; k++) {
            vec2 tested = k < 0 ? sample_screen.xy : sample_screen.xy + nearby[k];
            float tested_depth = linear_depth(screenf_01_get_depth(tested));
            if (result.x == -1.0 && tested_depth > origin_depth &&
                abs(tested_depth - sample_depth) < DEPTH_TEST_BIAS) {
                result = sample_screen;
                strength = smoothstep(near_fade.x, near_fade.y, dist) * (1.0 - smoothstep(far_fade.x, far_fade.y, dist));
            }
        }
        step_length = dist;
    }

    float edge = distance(result.xy, vec2(0.5));
    edge = 1.0 - clamp(edge, 0.0, 0.5) * 2.0;
    edge *= edge;
    if (result.x > -1.0) {
        float amount = edge * glossiness * strength;
        base_color.rgb = (1.0 - amount) * base_color.rgb + amount * screenf_01_get_color(result.xy).rgb;
    }
    gl_FragColor = base_color;
}
