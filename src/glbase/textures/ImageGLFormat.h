#pragma once

#include "images/Image.h"

// How the pixels of an image are described to the current context.

namespace tarn {

class TGPUCompressedImage;

/// Null for an image of the other kind.
const TGPUCompressedImage* AsCompressed(const TEncodedImage& image);

/// A grayscale image that is treated as alpha.
bool ImageHasOnlyAlpha(const TEncodedImage& image);

uint32_t ImageGLFormat(const TTarnImage& image);
uint32_t ImageGLInternalFormat(const TEncodedImage& image);
uint32_t ImageGLType(const TTarnImage& image);

/// Has the bound texture give its channels to shaders as the image means them. `target` may be a cube map's side.
void SetTextureSwizzle(uint32_t target, const TEncodedImage& image);

/// While it lives, OpenGL knows that the rows of the image have no padding.
class [[nodiscard]] TRowAlignment {
public:
    /// The parameter is GL_UNPACK_ALIGNMENT for an upload, GL_PACK_ALIGNMENT for reading back.
    TRowAlignment(uint32_t parameter, const TTarnImage& image);
    TRowAlignment(const TRowAlignment&) = delete;
    TRowAlignment& operator=(const TRowAlignment&) = delete;
    ~TRowAlignment();

private:
    uint32_t FParameter;
    bool FChanged;
};

} // namespace tarn
