uniform sampler2D tarn_normal_map;
uniform float tarn_normalScale;
varying mat3 tarn_tangent_to_eye_space;
varying vec4 tarn_TexCoord<NormalMapTextureCoordinatesId>;

void PLUG_fragment_eye_space(const vec4 vertex, inout vec3 normal_eye_fragment)
{
    vec3 normal = texture2D(tarn_normal_map, tarn_TexCoord<NormalMapTextureCoordinatesId>.st).xyz * 2.0 - 1.0;
    normal.xy *= tarn_normalScale;

    // Some drivers get the negated condition wrong.
    if (gl_FrontFacing) {
    } else {
        normal.z = -normal.z;
    }

    normal_eye_fragment = normalize(tarn_tangent_to_eye_space * normal);
}
