    /* PLUG: steep_parallax_shadow_apply (fragment_color) */
    /* PLUG: fragment_modify (fragment_color) */

#if defined(TARN_GAMMA_CORRECTION) || defined(TARN_TONE_MAPPING)
    fragment_color.rgb = tarn_linear_to_screen(fragment_color.rgb);
#endif

    /* PLUG: fog_apply (fragment_color, normal_eye_fragment) */

    gl_FragColor = fragment_color;

    /* PLUG: fragment_end (gl_FragColor) */
