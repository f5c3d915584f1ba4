uniform mat4 tarn_ModelViewMatrix;
uniform mat4 tarn_ProjectionMatrix;
attribute vec4 tarn_Vertex;

#ifdef ALPHA_TEST
attribute vec4 tarn_MultiTexCoord0;
varying vec2 tarn_TexCoord0_XY;
#endif

void main()
{
    gl_Position = tarn_ProjectionMatrix * (tarn_ModelViewMatrix * tarn_Vertex);
#ifdef ALPHA_TEST
    tarn_TexCoord0_XY = tarn_MultiTexCoord0.xy;
#endif
}
