#version 140
#define TARN_GLSL_VERSION_UPGRADE
#define varying in
#define texture2D texture
#define texture3D texture
#define textureCube texture
#define texture2DProj textureProj
#define texture3DProj textureProj
#define gl_FragColor tarn_FragColor
out mediump vec4 tarn_FragColor;
#define shadowsPrecision
