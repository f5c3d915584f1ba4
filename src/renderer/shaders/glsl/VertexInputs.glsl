/* PLUG-DECLARATIONS-EARLY */

uniform mat4 tarn_ModelViewMatrix;
uniform mat4 tarn_ProjectionMatrix;
attribute vec4 tarn_Vertex;

#ifdef TARN_HAS_NORMALS
uniform mat3 tarn_NormalMatrix;
attribute vec3 tarn_Normal;
#endif

/* PLUG-DECLARATIONS */

/* VARYING-PASSTHROUGH-GEOMETRY-SHADERS */
varying vec4 tarn_vertex_eye;
/* VARYING-PASSTHROUGH-GEOMETRY-SHADERS */
varying vec3 tarn_normal_eye;

#if defined(COLOR_PER_VERTEX_RGB)
attribute vec3 tarn_ColorPerVertex;
#elif defined(COLOR_PER_VERTEX_RGB_ALPHA)
attribute vec4 tarn_ColorPerVertex;
#endif
