vec4 tarn_texture_color_to_linear(const in vec4 srgbIn);
vec3 tarn_texture_color_to_linear(const in vec3 srgbIn);
vec3 tarn_linear_to_screen(const in vec3 color);
