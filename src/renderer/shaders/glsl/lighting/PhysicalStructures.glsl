// Cosines between the normal, the light, the view and the half-way vector.
struct AngularInfo {
    float NdotL;
    float NdotV;
    float NdotH;
    float LdotH;
    float VdotH;
    vec3 padding;
};

struct MaterialInfo {
    float perceptualRoughness;
    vec3 reflectance0;
    float alphaRoughness;
    vec3 diffuseColor;
    vec3 reflectance90;
    vec3 specularColor;
};
