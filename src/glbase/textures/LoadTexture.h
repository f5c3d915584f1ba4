#pragma once

#include "glbase/GLName.h"
#include "glbase/textures/TextureErrors.h"
#include "glbase/textures/TextureParameters.h"
#include "images/CubeMapSide.h"

// Makes textures of images, and reports them to TextureMemoryProfiler(). All raise ETextureLoadError.
//
// Mipmaps, when they are wanted, come from the composite if there is one that has them; otherwise they are generated.

namespace tarn {

class TCompositeImage;
class TEncodedImage;

/// These leave the texture bound to GL_TEXTURE_2D. A GUI texture has no mipmaps and keeps its size where the context
/// allows; any other is resampled to a power of two.
TGLTexture LoadGLTexture(const TEncodedImage& image, const TTextureFilter& filter, const TTextureWrap2D& wrap,
                         const TCompositeImage* compositeForMipmaps = nullptr, bool guiTexture = false);
void LoadGLGeneratedTexture(uint32_t texture, const TEncodedImage& image, TTextureFilter filter,
                            const TTextureWrap2D& wrap, const TCompositeImage* compositeForMipmaps = nullptr,
                            bool guiTexture = false);

/// Fills `texture`, which is bound to GL_TEXTURE_3D, and sets its filter. The image must be IsTexture3DSized.
void glTextureImage3D(uint32_t texture, const TEncodedImage& image, TTextureFilter filter,
                      const TCompositeImage* compositeForMipmaps = nullptr);

/// In the order of TCubeMapSide; none is null.
using TCubeMapSideImages = std::array<const TEncodedImage*, CubeMapSidesCount>;

struct TCubeMapUpload {
    /// The mipmaps could not be made, so the caller has to set a filter that needs none.
    bool DisableMipmaps = false;
};

/// Fills `texture`, which is bound to GL_TEXTURE_CUBE_MAP. Uncompressed sides are resampled to equal squares.
TCubeMapUpload glTextureCubeMap(uint32_t texture, const TCubeMapSideImages& sides,
                                const TCompositeImage* compositeForMipmaps, bool mipmaps);

/// The target of OpenGL.
uint32_t CubeMapSideTarget(TCubeMapSide side);

} // namespace tarn
