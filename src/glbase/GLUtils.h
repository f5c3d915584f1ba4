#pragma once

#include "base/Errors.h"
#include "glbase/RenderEnums.h"
#include "math/Color.h"
#include "math/Matrix.h"

// OpenGL calls that take and return the engine's types. All need a current context. A source file that calls OpenGL
// itself includes <epoxy/gl.h>; headers say uint32_t for GLenum and GLuint.

namespace tarn {

struct EGenerateMipmapNotAvailable : EError {
    using EError::EError;
};

/// A query that OpenGL ignores gives zeros.
float glGetFloat(uint32_t parameter);
TVector2 glGetFloat2(uint32_t parameter);
int glGetInteger(uint32_t parameter);
TVector2Integer glGetInteger2(uint32_t parameter);
bool glGetBoolean(uint32_t parameter);
std::string_view glGetText(uint32_t parameter);

void GLSetEnabled(uint32_t capability, bool enabled);

/// The colour last given to glColorv, and the position, for text that is printed without them.
inline TTarnColor CurrentColor;
inline TVector2Integer WindowPos;

// The fixed-function pipeline.
void glColorv(const TVector3& color);
void glColorv(const TVector4& color);
void TarnGlClipPlane(uint32_t plane, const TVector4Double& equation);
void glMaterialv(uint32_t face, uint32_t parameter, const TVector4& value);
void glTexGenv(uint32_t coordinate, uint32_t parameter, const TVector4& value);
void glLightv(uint32_t light, uint32_t parameter, const TVector3& value);
void glLightv(uint32_t light, uint32_t parameter, const TVector4& value);
void glLightModelv(uint32_t parameter, const TVector4& value);
void glFogv(uint32_t parameter, const TVector4& value);
void glTexEnvv(uint32_t target, uint32_t parameter, const TVector4& value);
void glMultMatrix(const TMatrix4& matrix);
void glLoadMatrix(const TMatrix4& matrix);

enum class TEnableTextureTarget { etNone, et2D, etCubeMap, et3D };

/// In the fixed-function pipeline, enables this texture target alone. False when the context lacks it.
bool GLEnableTexture(TEnableTextureTarget target);

bool HasGenerateMipmap();
/// Raises EGenerateMipmapNotAvailable.
void GenerateMipmap(uint32_t textureTarget);

uint32_t PrimitiveModeToGL(TPrimitiveMode mode);

/// Bypasses the render context, whose BlendingEnable is what drawing code calls.
void GLBlendFunction(TBlendingSourceFactor source, TBlendingDestinationFactor destination);

} // namespace tarn
