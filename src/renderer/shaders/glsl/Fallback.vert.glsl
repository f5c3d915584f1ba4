uniform mat4 tarn_ModelViewMatrix;
uniform mat4 tarn_ProjectionMatrix;
attribute vec4 tarn_Vertex;

void main()
{
    gl_Position = tarn_ProjectionMatrix * (tarn_ModelViewMatrix * tarn_Vertex);
}
