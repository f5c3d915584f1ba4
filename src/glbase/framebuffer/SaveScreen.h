#pragma once

#include "images/Image.h"

// Reads the bound framebuffer as it is: the caller has finished drawing.

namespace tarn {

class TDrawableImage;

enum class TColorBuffer { cbFront, cbBack, cbColorAttachment0 };

/// Fills all of the image.
void SaveScreen_NoFlush(TTarnImage& image, int left, int bottom, TColorBuffer readBuffer);
std::unique_ptr<TTarnImage> SaveScreen_NoFlush(TTarnImageClass imageClass, const TRectangle& rect,
                                               TColorBuffer readBuffer);
std::unique_ptr<TRGBImage> SaveScreen_NoFlush(const TRectangle& rect, TColorBuffer readBuffer);

std::unique_ptr<TDrawableImage> SaveScreenToGL_NoFlush(const TRectangle& rect, TColorBuffer readBuffer,
                                                       bool smoothScaling = false);

/// From black at the near plane to white at the far one.
std::unique_ptr<TGrayscaleImage> SaveScreenDepth_NoFlush(const TRectangle& rect);

} // namespace tarn
