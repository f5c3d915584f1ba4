#pragma once

#include "base/FunctionRef.h"
#include "images/Image.h"

#include <initializer_list>

// Paints the theme's pictures. A shape is its signed distance: in pixels from its edge, and negative inside.

namespace tarn {

using TDistance = TFunctionRef<float(const TVector2& point)>;

float DiscDistance(const TVector2& point, const TVector2& center, float radius);
float BoxDistance(const TVector2& point, const TVector2& center, const TVector2& halfSize, float cornerRadius = 0);
/// Never negative: subtract half the width of the stroke.
float PathDistance(const TVector2& point, std::initializer_list<TVector2> path);
/// A convex one, counter-clockwise.
float PolygonDistance(const TVector2& point, std::initializer_list<TVector2> corners);

/// The band of that width just inside the edge of a shape.
float InnerBand(float distance, float width);

/// Colours are RGBA bytes; a gray image takes their red.
class TCanvas {
public:
    /// Give a transparent background the colour of the shapes, so that scaling leaves no dark fringe.
    TCanvas(uint32_t width, uint32_t height, const TVector4Byte& background);

    TVector2 Center() const { return TVector2(FImage.Width(), FImage.Height()) / 2; }

    /// These replace pixels.
    void Fill(const TRectangle& rect, const TVector4Byte& color);
    void VerticalGradient(const TRectangle& rect, const TVector4Byte& top, const TVector4Byte& bottom);
    /// A line of one pixel, that far in from the edges. The top and the bottom have the corners.
    void Frame(int inset, const TVector4Byte& top, const TVector4Byte& right, const TVector4Byte& bottom,
               const TVector4Byte& left);
    void Frame(int inset, const TVector4Byte& color) { Frame(inset, color, color, color, color); }

    /// Lays a shape over the pixels, with an edge that fades over `softness` pixels.
    void Paint(const TVector4Byte& color, TDistance shape, float softness = 1);

    std::unique_ptr<TTarnImage> ToImage(TTarnImageClass imageClass) const;

private:
    TRGBAlphaImage FImage;
};

} // namespace tarn
