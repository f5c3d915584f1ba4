// A shape whose real program does not compile stands out in magenta.
void main()
{
    gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);
}
