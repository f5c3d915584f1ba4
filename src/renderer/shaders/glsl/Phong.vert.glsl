#include "VertexInputs.glsl"

// The generator declares tarn_ColorPerVertexFragment: a varying that passes a geometry shader cannot be conditional.

/* TARN-COMMON-CODE */

void main()
{
#ifdef COLOR_PER_VERTEX
    tarn_ColorPerVertexFragment = tarn_ColorPerVertex;
#endif

#include "VertexToEyeSpace.glsl"

    gl_Position = tarn_ProjectionMatrix * tarn_vertex_eye;
}
