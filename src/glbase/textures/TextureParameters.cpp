/*
 * Translates filters, wrap modes and anisotropy into parameters of the texture bound to the
 * target. A texture without mipmap levels needs DisableMipmaps on its filter before
 * SetTextureFilter, since OpenGL treats it as incomplete under a filter that reads them.
 */
#include "glbase/textures/TextureParameters.h"

#include "base/EnumNames.h"
#include "base/Errors.h"
#include "glbase/GLFeatures.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

// Automatic choices must be resolved by the caller; one that arrives here raises EInternalError.
GLint FilterToGL(TMinificationFilter filter)
{
    using enum TAutoMinificationFilter;
    switch (filter) {
    case minNearest: return GL_NEAREST;
    case minLinear: return GL_LINEAR;
    case minNearestMipmapNearest: return GL_NEAREST_MIPMAP_NEAREST;
    case minNearestMipmapLinear: return GL_NEAREST_MIPMAP_LINEAR;
    case minLinearMipmapNearest: return GL_LINEAR_MIPMAP_NEAREST;
    case minLinearMipmapLinear: return GL_LINEAR_MIPMAP_LINEAR;
    default: throw EInternalError("Texture filter {} was not resolved", EnumName(filter));
    }
}

// Everything but magNearest becomes GL_LINEAR, without the check made for minification.
GLint FilterToGL(TMagnificationFilter filter)
{
    return filter == TMagnificationFilter::magNearest ? GL_NEAREST : GL_LINEAR;
}

} // namespace

bool TTextureFilter::DisableMipmaps()
{
    if (!NeedsMipmaps())
        return false;
    Minification = TMinificationFilter::minLinear;
    return true;
}

void SetTextureFilter(uint32_t target, const TTextureFilter& filter)
{
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, FilterToGL(filter.Minification));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, FilterToGL(filter.Magnification));
}

void SetTextureWrap(uint32_t target, const TTextureWrap2D& wrap)
{
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap[0]);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap[1]);
}

void SetTextureWrap(uint32_t target, const TTextureWrap3D& wrap)
{
    SetTextureWrap(target, TTextureWrap2D{wrap[0], wrap[1]});
    glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap[2]);
}

// Does nothing without the extension. With a limit of 16, a request for 0 becomes 1 and one for 32
// becomes 16.
void TexParameterMaxAnisotropy(uint32_t target, float anisotropy)
{
    // The value may come from a file, and OpenGL refuses one below 1.
    if (GLFeatures->TextureFilterAnisotropic)
        glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        std::min(GLFeatures->MaxTextureMaxAnisotropy, std::max(1.0f, anisotropy)));
}

bool TargetIsCubeMapSide(uint32_t target)
{
    // OpenGL numbers the six sides consecutively, so a range test suffices. GL_TEXTURE_CUBE_MAP
    // itself lies outside it.
    return target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z;
}

} // namespace tarn
