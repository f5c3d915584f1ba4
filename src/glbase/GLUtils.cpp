#include "glbase/GLUtils.h"

#include "base/Log.h"
#include "glbase/GLFeatures.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

/// OpenGL writes as many values as the parameter has, whatever the caller wants of them.
template <class T>
std::array<T, 16> Query(void (*get)(GLenum, T*), GLenum parameter)
{
    std::array<T, 16> values{};
    get(parameter, values.data());
    return values;
}

GLenum FactorToGL(TBlendingSourceFactor factor)
{
    constexpr GLenum Factors[] = {GL_SRC_ALPHA,
                                  GL_ONE_MINUS_SRC_ALPHA,
                                  GL_ZERO,
                                  GL_ONE,
                                  GL_DST_COLOR,
                                  GL_SRC_COLOR,
                                  GL_DST_ALPHA,
                                  GL_ONE_MINUS_DST_COLOR,
                                  GL_ONE_MINUS_SRC_COLOR,
                                  GL_ONE_MINUS_DST_ALPHA,
                                  GL_SRC_ALPHA_SATURATE,
                                  GL_CONSTANT_COLOR,
                                  GL_ONE_MINUS_CONSTANT_COLOR,
                                  GL_CONSTANT_ALPHA,
                                  GL_ONE_MINUS_CONSTANT_ALPHA};
    return Factors[static_cast<size_t>(factor)];
}

template <class TFactor>
void ReplaceMissingFactor(TFactor& factor, std::string_view role, TEnumSet<TFactor> missing, TFactor replacement)
{
    if (!missing.Contains(factor))
        return;
    WritelnWarning("Blending", "Blending factor \"{}\" as \"{}\" requires OpenGL 1.4", BlendingFactorName(factor),
                   role);
    factor = replacement;
}

} // namespace

float glGetFloat(uint32_t parameter)
{
    return Query(glGetFloatv, parameter)[0];
}

TVector2 glGetFloat2(uint32_t parameter)
{
    const auto values = Query(glGetFloatv, parameter);
    return {values[0], values[1]};
}

int glGetInteger(uint32_t parameter)
{
    return Query(glGetIntegerv, parameter)[0];
}

TVector2Integer glGetInteger2(uint32_t parameter)
{
    const auto values = Query(glGetIntegerv, parameter);
    return {values[0], values[1]};
}

bool glGetBoolean(uint32_t parameter)
{
    return Query(glGetBooleanv, parameter)[0];
}

std::string_view glGetText(uint32_t parameter)
{
    const GLubyte* text = glGetString(parameter);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void GLSetEnabled(uint32_t capability, bool enabled)
{
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

void glColorv(const TVector3& color)
{
    glColorv(Vector4(color, 1.0f));
}

void glColorv(const TVector4& color)
{
    glColor4fv(color.Data());
    CurrentColor = color;
}

void TarnGlClipPlane(uint32_t plane, const TVector4Double& equation)
{
    glClipPlane(plane, equation.Data());
}

void glMaterialv(uint32_t face, uint32_t parameter, const TVector4& value)
{
    glMaterialfv(face, parameter, value.Data());
}

void glTexGenv(uint32_t coordinate, uint32_t parameter, const TVector4& value)
{
    glTexGenfv(coordinate, parameter, value.Data());
}

void glLightv(uint32_t light, uint32_t parameter, const TVector3& value)
{
    glLightfv(light, parameter, value.Data());
}

void glLightv(uint32_t light, uint32_t parameter, const TVector4& value)
{
    glLightfv(light, parameter, value.Data());
}

void glLightModelv(uint32_t parameter, const TVector4& value)
{
    glLightModelfv(parameter, value.Data());
}

void glFogv(uint32_t parameter, const TVector4& value)
{
    glFogfv(parameter, value.Data());
}

void glTexEnvv(uint32_t target, uint32_t parameter, const TVector4& value)
{
    glTexEnvfv(target, parameter, value.Data());
}

void glMultMatrix(const TMatrix4& matrix)
{
    glMultMatrixf(matrix.Column(0).Data());
}

void glLoadMatrix(const TMatrix4& matrix)
{
    glLoadMatrixf(matrix.Column(0).Data());
}

bool GLEnableTexture(TEnableTextureTarget target)
{
    using enum TEnableTextureTarget;
    if (!GLFeatures->EnableFixedFunction)
        return true;

    GLSetEnabled(GL_TEXTURE_2D, target == et2D);
    if (GLFeatures->TextureCubeMap)
        GLSetEnabled(GL_TEXTURE_CUBE_MAP, target == etCubeMap);
    if (GLFeatures->Texture3D)
        GLSetEnabled(GL_TEXTURE_3D, target == et3D);

    return (target != etCubeMap || GLFeatures->TextureCubeMap) && (target != et3D || GLFeatures->Texture3D);
}

bool HasGenerateMipmap()
{
    return GLFeatures->Framebuffer;
}

void GenerateMipmap(uint32_t textureTarget)
{
    if (!HasGenerateMipmap())
        throw EGenerateMipmapNotAvailable("Framebuffer not supported, glGenerateMipmap not available");
    glGenerateMipmap(textureTarget);
}

uint32_t PrimitiveModeToGL(TPrimitiveMode mode)
{
    constexpr GLenum Modes[] = {GL_POINTS,         GL_LINE_STRIP,   GL_LINE_LOOP, GL_LINES,
                                GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_TRIANGLES};
    return Modes[static_cast<size_t>(mode)];
}

void GLBlendFunction(TBlendingSourceFactor source, TBlendingDestinationFactor destination)
{
    using enum TBlendingSourceFactor;
    using enum TBlendingDestinationFactor;
    if (!GLFeatures->Version_1_4) {
        ReplaceMissingFactor(source, "source", {bsSrcColor, bsOneMinusSrcColor}, bsSrcAlpha);
        ReplaceMissingFactor(destination, "destination", {bdDstColor, bdOneMinusDstColor}, bdOneMinusSrcAlpha);
    }
    glBlendFunc(FactorToGL(source), FactorToGL(AsSourceFactor(destination)));
}

} // namespace tarn
