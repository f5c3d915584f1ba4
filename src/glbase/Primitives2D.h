#pragma once

#include "glbase/RenderEnums.h"
#include "math/Color.h"
#include "math/Rectangle.h"

#include <span>

// Shapes of one colour, in pixels from the bottom-left corner of the viewport, which is to be that of the window.

namespace tarn {

/// How a primitive meets what is under it. An opaque colour is blended only when that is forced.
struct TPrimitiveBlending {
    TBlendingSourceFactor Source = TBlendingSourceFactor::bsSrcAlpha;
    TBlendingDestinationFactor Destination = TBlendingDestinationFactor::bdOneMinusSrcAlpha;
    bool Force = false;
};

/// Counter-clockwise, from the left-bottom one.
constexpr std::array<TVector2, 4> RectangleCorners(const TFloatRectangle& r)
{
    return {{{r.Left, r.Bottom}, {r.Right(), r.Bottom}, {r.Right(), r.Top()}, {r.Left, r.Top()}}};
}

void DrawPrimitive2D(TPrimitiveMode mode, std::span<const TVector2> points, const TTarnColor& color,
                     const TPrimitiveBlending& blending = {}, float lineWidth = 1, float pointSize = 1);

void DrawRectangle(const TFloatRectangle& rect, const TTarnColor& color, const TPrimitiveBlending& blending = {});
void DrawRectangle(const TRectangle& rect, const TTarnColor& color, const TPrimitiveBlending& blending = {});
void DrawRectangleOutline(const TFloatRectangle& rect, const TTarnColor& color, float lineWidth = 1,
                          const TPrimitiveBlending& blending = {});

/// Ellipses. The last of an outline's points repeats the first, so it needs at least two.
void DrawCircle(const TVector2& center, float radiusX, float radiusY, const TTarnColor& color, uint32_t slices = 32,
                const TPrimitiveBlending& blending = {});
void DrawCircleOutline(const TVector2& center, float radiusX, float radiusY, const TTarnColor& color,
                       float lineWidth = 1, uint32_t points = 32, const TPrimitiveBlending& blending = {});

} // namespace tarn
