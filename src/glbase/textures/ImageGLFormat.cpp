/*
 * Translates an image's class into the format, storage, component type, swizzle and row alignment
 * by which OpenGL takes in or gives back its pixels. One layout for each number of components
 * serves the format, the internal format and the swizzle, so the three agree as long as GLFeatures
 * stays the same. Modern contexts keep gray in the red channel and need the swizzle to spread it;
 * classic ones use luminance formats.
 */
#include "glbase/textures/ImageGLFormat.h"

#include "glbase/GLFeatures.h"
#include "glbase/textures/TextureParameters.h"
#include "images/GPUCompressedImage.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

constexpr GLint DefaultRowAlignment = 4;

struct TChannelLayout {
    GLenum ClassicFormat;
    GLenum ModernFormat;
    GLenum ByteStorage;
    GLenum FloatStorage;
    std::array<GLint, 4> Swizzle;
};

/// For 1 to 4 components.
constexpr TChannelLayout ColorLayouts[] = {
    {GL_LUMINANCE, GL_RED, GL_R8, GL_R32F, {GL_RED, GL_RED, GL_RED, GL_ONE}},
    {GL_LUMINANCE_ALPHA, GL_RG, GL_RG8, GL_RG32F, {GL_RED, GL_RED, GL_RED, GL_GREEN}},
    {GL_RGB, GL_RGB, GL_RGB8, GL_RGB32F, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {GL_RGBA, GL_RGBA, GL_RGBA8, GL_RGBA32F, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
};
// The single channel is stored as red but reaches shaders as alpha, with the colour fixed at one:
// a stored 0.5 is sampled as (1, 1, 1, 0.5).
constexpr TChannelLayout AlphaLayout = {GL_ALPHA, GL_RED, GL_R8, GL_R32F, {GL_ONE, GL_ONE, GL_ONE, GL_RED}};

const TChannelLayout& LayoutOf(const TEncodedImage& image)
{
    if (ImageHasOnlyAlpha(image))
        return AlphaLayout;
    // The index is the number of components minus one, so RGB takes entry 2. Compressed images
    // count as four components, and the swizzle of that entry changes nothing.
    return ColorLayouts[(AsCompressed(image) ? 4 : ImageClassComponentsCount(image.Class())) - 1];
}

bool HasFloats(const TEncodedImage& image)
{
    return FloatImageClasses.Contains(image.Class());
}

} // namespace

const TGPUCompressedImage* AsCompressed(const TEncodedImage& image)
{
    return dynamic_cast<const TGPUCompressedImage*>(&image);
}

bool ImageHasOnlyAlpha(const TEncodedImage& image)
{
    const auto* grayscale = dynamic_cast<const TGrayscaleImage*>(&image);
    return grayscale && grayscale->TreatAsAlpha();
}

uint32_t ImageGLFormat(const TTarnImage& image)
{
    const TChannelLayout& layout = LayoutOf(image);
    return GLFeatures->TextureModernFormatsAndSwizzle ? layout.ModernFormat : layout.ClassicFormat;
}

uint32_t ImageGLInternalFormat(const TEncodedImage& image)
{
    if (const TGPUCompressedImage* compressed = AsCompressed(image))
        return TextureCompressionToOpenGL(compressed->Compression());

    const TChannelLayout& layout = LayoutOf(image);
    if (GLFeatures->TextureModernFormatsAndSwizzle)
        return HasFloats(image) ? layout.FloatStorage : layout.ByteStorage;
    // Fixed-function OpenGL accepts a bare number of components as the internal format. Alpha-only
    // images are kept out because 1 would mean luminance.
    if (GLFeatures->EnableFixedFunction && !ImageHasOnlyAlpha(image))
        return ImageClassComponentsCount(image.Class());
    return layout.ClassicFormat;
}

uint32_t ImageGLType(const TTarnImage& image)
{
    return HasFloats(image) ? GL_FLOAT : GL_UNSIGNED_BYTE;
}

void SetTextureSwizzle(uint32_t target, const TEncodedImage& image)
{
    // Texture parameters belong to the cube map as a whole, and OpenGL rejects a side as their
    // target.
    if (GLFeatures->TextureModernFormatsAndSwizzle)
        glTexParameteriv(TargetIsCubeMapSide(target) ? GL_TEXTURE_CUBE_MAP : target, GL_TEXTURE_SWIZZLE_RGBA,
                         LayoutOf(image).Swizzle.data());
}

// By default OpenGL expects rows to start at multiples of 4 bytes. A row of 5 RGB byte pixels has
// 15 bytes, and 15 % 4 = 3, so the alignment drops to 1; a row of 8 has 24 and nothing changes.
TRowAlignment::TRowAlignment(uint32_t parameter, const TTarnImage& image)
    : FParameter(parameter), FChanged(image.RowSize() % DefaultRowAlignment != 0)
{
    if (FChanged)
        glPixelStorei(FParameter, 1);
}

TRowAlignment::~TRowAlignment()
{
    // This sets 4 rather than the value found at construction, so code outside has to keep to the
    // default.
    if (FChanged)
        glPixelStorei(FParameter, DefaultRowAlignment);
}

} // namespace tarn
