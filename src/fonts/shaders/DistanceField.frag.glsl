// The alpha of the texture is a distance from the edge of the glyph, which lies at 0.5.
uniform sampler2D image_texture;
uniform vec4 color;
varying vec2 tex_coord_frag;

void main()
{
    float field = texture2D(image_texture, tex_coord_frag).a;
    if (field <= 0.495)
        discard;

    gl_FragColor = vec4(color.rgb, color.a * min((field - 0.495) * 200.0, 1.0));
}
