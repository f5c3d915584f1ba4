#ifdef TARN_NEEDS_MIRROR_PLANE_TEX_COORDS
uniform vec4 tarn_NormalizedPlane;
uniform vec3 tarn_CameraPositionOnPlane;
uniform vec3 tarn_CameraSide;
uniform vec3 tarn_CameraUp;
// Left, bottom, width and height.
uniform vec4 tarn_FrustumDimensions;

vec3 tarn_generate_tex_coords_mirror_plane(const in vec4 vertex_world)
{
    float to_plane = -dot(tarn_NormalizedPlane.xyz, vertex_world.xyz) - tarn_NormalizedPlane.w;
    vec3 on_plane = vertex_world.xyz + tarn_NormalizedPlane.xyz * to_plane - tarn_CameraPositionOnPlane;
    vec2 seen = vec2(dot(on_plane, tarn_CameraSide), dot(on_plane, tarn_CameraUp));
    return vec3((seen - tarn_FrustumDimensions.xy) / tarn_FrustumDimensions.zw, 0.0);
}
#endif

// The sphere map of the fixed-function pipeline.
vec2 tarn_generate_tex_coords_sphere(const in vec4 vertex_eye, const in vec3 normal_eye)
{
    vec3 reflected = reflect(normalize(vertex_eye.xyz), normal_eye);
    return reflected.xy / (2.0 * length(reflected + vec3(0.0, 0.0, 1.0))) + vec2(0.5);
}
