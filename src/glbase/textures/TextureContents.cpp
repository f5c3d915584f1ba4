/*
 * Reads textures back into images, decompresses images by way of OpenGL, and converts images from
 * one class to another. Reading back works on level 0 of whatever is bound to GL_TEXTURE_2D, so
 * SaveTextureContents and GLDecompressTexture bind their texture first; neither restores the
 * earlier binding.
 */
#include "glbase/textures/TextureContents.h"

#include "glbase/GLName.h"
#include "glbase/GLVersion.h"
#include "glbase/textures/ImageGLFormat.h"
#include "glbase/textures/TextureErrors.h"
#include "glbase/textures/TextureLevels.h"
#include "glbase/textures/TextureMemoryProfiler.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

uint32_t BoundTextureSize(GLenum dimension)
{
    GLint size = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, dimension, &size);
    return size;
}

/// The bound texture must have the image's width and height.
void ReadBoundTexture(TTarnImage& image, uint32_t layer = 0)
{
    // SaveTextureContents can arrive here with an empty image, as OpenGL reports 0 x 0 for a
    // texture that has no level 0.
    if (image.IsEmpty())
        return;

    const TRowAlignment alignment(GL_PACK_ALIGNMENT, image);
    glGetTexImage(GL_TEXTURE_2D, 0, ImageGLFormat(image), ImageGLType(image), image.RowPtr(0, layer));
}

} // namespace

void SaveTextureContents(TTarnImage& image, uint32_t texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    // The caller's size is kept because SetSize replaces it. A 100 x 100 image for a 128 x 128
    // texture becomes 128 x 128 for the read and is resized to 100 x 100 afterwards.
    const uint32_t width = image.Width();
    const uint32_t height = image.Height();

    // OpenGL writes all of the texture, however little room there is.
    image.SetSize(BoundTextureSize(GL_TEXTURE_WIDTH), BoundTextureSize(GL_TEXTURE_HEIGHT));
    ReadBoundTexture(image);
    image.Resize(width, height);
}

std::unique_ptr<TTarnImage> ConvertedTextureImage(const TTarnImage& image, TTarnImageClass imageClass)
{
    auto converted = CreateImage(imageClass, image.Width(), image.Height());
    if (ByteImageClasses.Contains(image.Class())) {
        converted->Assign(image);
        return converted;
    }

    // Sources of other classes go pixel by pixel through colour vectors. Only layer 0 is visited,
    // so the image is expected to be flat.
    for (uint32_t y = 0; y < image.Height(); ++y)
        for (uint32_t x = 0; x < image.Width(); ++x)
            converted->SetColors(x, y, 0, image.GetColors(x, y, 0));
    return converted;
}

std::unique_ptr<TTarnImage> GLDecompressTexture(const TGPUCompressedImage& image)
{
    // This has to come before the upload, since a crash inside the driver could not be caught as
    // an exception.
    if (GLVersion->Fglrx && (image.Width() < 4 || image.Height() < 4))
        throw ECannotDecompressTexture(
            "Cannot decompress texture: fglrx (proprietary Radeon drivers on Linux) may awfully crash when one of "
            "texture sizes is smaller than 4, and your texture size is {} x {}",
            image.Width(), image.Height());

    const TGLTexture texture = TGLTexture::Create();
    glBindTexture(GL_TEXTURE_2D, texture);
    TextureMemoryProfiler().Allocate(texture, image.Url(), image.ClassName(), image.Size(), false, image.Width(),
                                     image.Height(), 1);

    auto result = CreateImage(image.HasAlpha() ? TTarnImageClass::RGBAlpha : TTarnImageClass::RGB, image.Width(),
                              image.Height(), image.Depth());
    try {
        // One texture serves all layers. Each upload replaces level 0, so a layer must be read
        // back before the next one is loaded.
        for (uint32_t layer = 0; layer < image.Depth(); ++layer) {
            glCompressedTextureImage2D(GL_TEXTURE_2D, 0, image, layer);
            ReadBoundTexture(*result, layer);
        }
    } catch (const ECannotLoadCompressedTexture& error) {
        // Callers get a failed upload as a decompression error; exceptions of other types pass
        // through unchanged.
        throw ECannotDecompressTexture("Cannot decompress texture: {}", error.Message());
    }
    return result;
}

} // namespace tarn
