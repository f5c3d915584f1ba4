uniform mat4 tarn_ModelViewProjectionMatrix;
attribute vec4 tarn_Vertex;

void main()
{
    gl_Position = tarn_ModelViewProjectionMatrix * tarn_Vertex;
}
