vec4 tarn_apply_color_per_vertex(vec4 color)
{
#if defined(COLOR_PER_VERTEX_REPLACE) && defined(COLOR_PER_VERTEX_RGB)
    return vec4(TARN_VERTEX_COLOR, color.a);
#elif defined(COLOR_PER_VERTEX_REPLACE)
    return TARN_VERTEX_COLOR;
#elif defined(COLOR_PER_VERTEX_MODULATE) && defined(COLOR_PER_VERTEX_RGB)
    return vec4(TARN_VERTEX_COLOR * color.rgb, color.a);
#elif defined(COLOR_PER_VERTEX_MODULATE)
    return TARN_VERTEX_COLOR * color;
#else
    return color;
#endif
}
