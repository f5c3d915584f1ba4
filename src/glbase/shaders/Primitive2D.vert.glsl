// In pixels from the bottom-left corner of the viewport.
attribute vec2 vertex;
uniform vec2 viewport_size;

void main()
{
    gl_Position = vec4(vertex * 2.0 / viewport_size - vec2(1.0), 0.0, 1.0);
}
