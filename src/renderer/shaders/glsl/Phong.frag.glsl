/* PLUG-DECLARATIONS */

varying vec4 tarn_vertex_eye;
varying vec3 tarn_normal_eye;

#ifdef TARN_FLAT_FACES
uniform mat4 tarn_ProjectionMatrix;
#endif

#if defined(COLOR_PER_VERTEX_RGB)
varying vec3 tarn_ColorPerVertexFragment;
#elif defined(COLOR_PER_VERTEX_RGB_ALPHA)
varying vec4 tarn_ColorPerVertexFragment;
#endif

#define TARN_VERTEX_COLOR tarn_ColorPerVertexFragment
#include "ColorPerVertex.glsl"

/* TARN-COMMON-CODE */

// Each lighting model calls this for the colour that it takes to be the main one.
void main_texture_apply(inout vec4 fragment_color, const in vec3 normal_eye)
{
    /* PLUG: main_texture_apply (fragment_color, normal_eye) */
    /* PLUG: texture_apply (fragment_color, normal_eye) */
}

/* TARN-LIGHTING-MODEL */

void main()
{
#ifdef TARN_FLAT_FACES
    // The vertices carry no normals: the triangle is lit by its plane, which holds the steps of its points from pixel
    // to pixel. Turned to the viewer, as the normal of whichever side is seen is below. The viewer is at the origin,
    // or in an orthographic projection far along +Z.
    vec3 normal_eye_fragment = normalize(cross(dFdx(tarn_vertex_eye.xyz), dFdy(tarn_vertex_eye.xyz)));
    vec3 to_viewer = tarn_ProjectionMatrix[3][3] == 0.0 ? -tarn_vertex_eye.xyz : vec3(0.0, 0.0, 1.0);
    if (dot(normal_eye_fragment, to_viewer) < 0.0)
        normal_eye_fragment = -normal_eye_fragment;
#else
    vec3 normal_eye_fragment = normalize(tarn_normal_eye);

#ifndef TARN_BUGGY_FRONT_FACING
    // Some drivers get the negated condition wrong.
    if (gl_FrontFacing) {
    } else {
        normal_eye_fragment = -normal_eye_fragment;
    }
#endif
#endif

    /* PLUG: fragment_eye_space (tarn_vertex_eye, normal_eye_fragment) */

    vec4 fragment_color;
    calculate_lighting(fragment_color, tarn_vertex_eye, normal_eye_fragment);
    /* PLUG: lighting_apply (fragment_color, tarn_vertex_eye, normal_eye_fragment) */

#include "FragmentOutput.glsl"
}
