uniform sampler2D tarn_normal_map;
uniform float tarn_normalScale;
varying mat3 tarn_tangent_to_eye_space;
varying vec4 tarn_TexCoord<NormalMapTextureCoordinatesId>;

void PLUG_fragment_eye_space(const vec4 vertex, inout vec3 normal_eye_fragment)
{
    vec3 normal = texture2D(tarn_normal_map, tarn_TexCoord<NormalMapTextureCoordinatesId>.st).xyz * 2.0 - 1.0;
    normal.xy *= tarn_normalScale;

    // The back of a face shows the back of its relief: the whole tangent frame turns with the face, as the normal of
    // the face does. Some drivers get the negated condition wrong.
#ifndef TARN_BUGGY_FRONT_FACING
    if (gl_FrontFacing) {
    } else {
        normal = -normal;
    }
#endif

    normal_eye_fragment = normalize(tarn_tangent_to_eye_space * normal);
}
