#version 140
#define TARN_GLSL_VERSION_UPGRADE
#define attribute in
#define varying out
#define texture2D texture
#define texture3D texture
#define textureCube texture
#define texture2DProj textureProj
#define texture3DProj textureProj
