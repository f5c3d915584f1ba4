struct MaterialInfo {
    vec4 diffuse_alpha;
    vec3 ambient;
    vec3 specular;
    float shininess;
    bool reflected_highlight;
};
