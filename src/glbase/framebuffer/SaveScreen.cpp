/*
 * Copies pixels of the bound framebuffer into images in main memory, or into a drawable image. The
 * colour functions all end in ReadColors. Those that return a new image create it in the size of
 * the rectangle and go through Captured, which hands it to the overload that fills an existing
 * image. Depth has a path of its own, with no read buffer to choose.
 */
#include "glbase/framebuffer/SaveScreen.h"

#include "glbase/ResolvedColors.h"
#include "glbase/drawable/DrawableImage.h"
#include "glbase/textures/ImageGLFormat.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

void ReadColors(TTarnImage& image, const TRectangle& rect, TColorBuffer readBuffer)
{
    // The entries stand in the order of TColorBuffer, whose value is the index: cbColorAttachment0
    // is 2 and picks GL_COLOR_ATTACHMENT0. A new enumerator needs its entry at the same position.
    constexpr GLenum Buffers[] = {GL_FRONT, GL_BACK, GL_COLOR_ATTACHMENT0};
    glReadBuffer(Buffers[static_cast<size_t>(readBuffer)]);

    const TResolvedColors resolved(rect);
    // glReadPixels places rows by the pack alignment, so this has to live until the read is done.
    const TRowAlignment alignment(GL_PACK_ALIGNMENT, image);
    glReadPixels(rect.Left, rect.Bottom, rect.Width, rect.Height, ImageGLFormat(image), ImageGLType(image),
                 image.RawPixels());
}

template <class TImage>
std::unique_ptr<TImage> Captured(std::unique_ptr<TImage> image, const TRectangle& rect, TColorBuffer readBuffer)
{
    image->SetUrl("save-screen");
    // Only the corner is passed on, since the image already has the rectangle's width and height.
    SaveScreen_NoFlush(*image, rect.Left, rect.Bottom, readBuffer);
    return image;
}

} // namespace

void SaveScreen_NoFlush(TTarnImage& image, int left, int bottom, TColorBuffer readBuffer)
{
    // Leaving here keeps the read buffer of the context as it was.
    if (image.IsEmpty())
        return;

    const TRectangle rect(left, bottom, image.Width(), image.Height());
    if (image.ColorComponentsCount() >= 3)
        return ReadColors(image, rect, readBuffer);

    // OpenGL would give red for the gray, and green for its alpha.
    TRGBAlphaImage colors(rect.Width, rect.Height);
    ReadColors(colors, rect, readBuffer);
    for (uint32_t y = 0; y < rect.Height; ++y)
        for (uint32_t x = 0; x < rect.Width; ++x)
            image.SetColors(x, y, 0, Vector4(*colors.PixelPtr(x, y)));
}

std::unique_ptr<TTarnImage> SaveScreen_NoFlush(TTarnImageClass imageClass, const TRectangle& rect,
                                               TColorBuffer readBuffer)
{
    return Captured(CreateImage(imageClass, rect.Width, rect.Height), rect, readBuffer);
}

std::unique_ptr<TRGBImage> SaveScreen_NoFlush(const TRectangle& rect, TColorBuffer readBuffer)
{
    return Captured(std::make_unique<TRGBImage>(rect.Width, rect.Height), rect, readBuffer);
}

std::unique_ptr<TDrawableImage> SaveScreenToGL_NoFlush(const TRectangle& rect, TColorBuffer readBuffer,
                                                       bool smoothScaling)
{
    return std::make_unique<TDrawableImage>(SaveScreen_NoFlush(rect, readBuffer), smoothScaling);
}

std::unique_ptr<TGrayscaleImage> SaveScreenDepth_NoFlush(const TRectangle& rect)
{
    auto image = std::make_unique<TGrayscaleImage>(rect.Width, rect.Height);
    const TRowAlignment alignment(GL_PACK_ALIGNMENT, *image);
    glReadPixels(rect.Left, rect.Bottom, rect.Width, rect.Height, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE,
                 image->RawPixels());
    return image;
}

} // namespace tarn
