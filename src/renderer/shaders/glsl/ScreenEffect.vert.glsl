attribute vec2 vertex;
attribute vec2 tex_coord;
varying vec2 screenf_01_position;

void main()
{
    gl_Position = vec4(vertex, 0.0, 1.0);
    screenf_01_position = tex_coord;
}
