#pragma once

#include "math/Vector.h"

#include <span>

// The OpenGL side of TDrawableImage, with the programs and buffers that all images share.

namespace tarn {

class TDrawableImage;

struct TQuadCorner {
    TVector2 Position;
    TVector2 TexCoord;
};

/// One call of OpenGL, with the image's texture and settings. A quad is four corners, counter-clockwise.
void DrawImageQuads(const TDrawableImage& image, bool textureHasOnlyAlpha, std::span<const TQuadCorner> corners);

/// Frees what is shared; the next draw makes it again.
void ReleaseImageQuadResources();

} // namespace tarn
