/* PLUG-DECLARATIONS */

varying vec4 tarn_vertex_eye;
varying vec3 tarn_normal_eye;
varying vec4 tarn_Color;

/* TARN-COMMON-CODE */

void main()
{
    vec4 fragment_color = tarn_Color;

    // Lighting was done for each vertex, so there is no normal here.
#define normal_eye_fragment vec3(0.0)

    /* PLUG: main_texture_apply (fragment_color, normal_eye_fragment) */
    /* PLUG: texture_apply (fragment_color, normal_eye_fragment) */

#include "FragmentOutput.glsl"
}
