#include "VertexInputs.glsl"

/* VARYING-PASSTHROUGH-GEOMETRY-SHADERS */
varying vec4 tarn_Color;

#define TARN_VERTEX_COLOR tarn_ColorPerVertex
#include "ColorPerVertex.glsl"

/* TARN-COMMON-CODE */

/* TARN-LIGHTING-MODEL */

void main()
{
#ifdef TARN_BUGGY_GLSL_READ_VARYING
    // This driver cannot read back what was written to a varying.
    vec4 temp_vertex_eye;
    vec3 temp_normal_eye;
    vec4 temp_color;
#define tarn_vertex_eye temp_vertex_eye
#define tarn_normal_eye temp_normal_eye
#define tarn_Color temp_color
#endif

#include "VertexToEyeSpace.glsl"

    calculate_lighting(tarn_Color, tarn_vertex_eye, tarn_normal_eye);
    /* PLUG: lighting_apply (tarn_Color, tarn_vertex_eye, tarn_normal_eye) */

    gl_Position = tarn_ProjectionMatrix * tarn_vertex_eye;

#ifdef TARN_BUGGY_GLSL_READ_VARYING
#undef tarn_vertex_eye
#undef tarn_normal_eye
#undef tarn_Color
    tarn_vertex_eye = temp_vertex_eye;
    tarn_normal_eye = temp_normal_eye;
    tarn_Color = temp_color;
#endif
}
