/*
 * Draws a rectangle, an ellipse or a triangle over the control's render rectangle, filled,
 * outlined or both. Render picks between two ways to make an outline: a larger filled shape behind
 * the fill, or lines drawn over it. The helpers work on a shape type and a rectangle alone, so
 * both ways share the same geometry.
 */
#include "ui/controls/ShapeControl.h"

#include "glbase/Primitives2D.h"
#include "math/persistent/ValueProperties.h"

namespace tarn {
namespace {

using enum TShapeType;

// The corners run counter-clockwise for each direction, with Y growing upwards. Rectangles and
// circles must be handled by the caller, since they end in the exception.
std::array<TVector2, 3> TriangleCorners(TShapeType type, const TFloatRectangle& r)
{
    const TVector2 middle = r.Center();
    switch (type) {
    case stTriangleUp: return {{{r.Left, r.Bottom}, {r.Right(), r.Bottom}, {middle.X, r.Top()}}};
    case stTriangleDown: return {{{r.Right(), r.Top()}, {r.Left, r.Top()}, {middle.X, r.Bottom}}};
    case stTriangleRight: return {{{r.Left, r.Bottom}, {r.Right(), middle.Y}, {r.Left, r.Top()}}};
    case stTriangleLeft: return {{{r.Right(), r.Top()}, {r.Left, middle.Y}, {r.Right(), r.Bottom}}};
    default: throw EInternalError("TTarnShape.Render: ShapeType not implemented");
    }
}

/// Shapes without an apex keep their rectangle.
TFloatRectangle GrowAtApex(TShapeType type, const TFloatRectangle& rect, float delta)
{
    // A slanted pair of sides needs more room at its tip than an even growth gives, or the border
    // would get thin there.
    switch (type) {
    case stTriangleUp: return rect.GrowTop(delta);
    case stTriangleDown: return rect.GrowBottom(delta);
    case stTriangleRight: return rect.GrowRight(delta);
    case stTriangleLeft: return rect.GrowLeft(delta);
    default: return rect;
    }
}

void DrawFilled(TShapeType type, const TFloatRectangle& rect, const TTarnColor& color)
{
    if (type == stRectangle)
        DrawRectangle(rect, color);
    else if (type == stCircle)
        DrawCircle(rect.Center(), rect.Width / 2, rect.Height / 2, color);
    else
        DrawPrimitive2D(TPrimitiveMode::pmTriangles, TriangleCorners(type, rect), color);
}

void DrawOutline(TShapeType type, const TFloatRectangle& rect, const TTarnColor& color, float lineWidth)
{
    if (type == stRectangle)
        DrawRectangleOutline(rect, color, lineWidth);
    else if (type == stCircle)
        DrawCircleOutline(rect.Center(), rect.Width / 2, rect.Height / 2, color, lineWidth);
    else
        DrawPrimitive2D(TPrimitiveMode::pmLineLoop, TriangleCorners(type, rect), color, {}, lineWidth);
}

} // namespace

const TComponentClass& TTarnShape::StaticClass()
{
    using T = TTarnShape;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::ShapeType, &T::SetShapeType>("ShapeType").WithDefault(stRectangle).Basic(),
        Property<&T::OutlineThick, &T::SetOutlineThick>("OutlineThick").WithDefault(false).Basic(),
        Property<&T::OutlineWidth, &T::SetOutlineWidth>("OutlineWidth").WithDefault(1).Basic(),
        Property<&T::Outline, &T::SetOutline>("Outline").WithDefault(false).Basic(),
        Property<&T::Filled, &T::SetFilled>("Filled").WithDefault(true).Basic(),
        ColorProperty<&T::Color, &T::SetColor>("ColorPersistent", White).Basic(),
        ColorProperty<&T::OutlineColor, &T::SetOutlineColor>("OutlineColorPersistent", Black).Basic(),
    });
    return description;
}

void TTarnShape::Render()
{
    TTarnUserInterface::Render();
    const TFloatRectangle rect = RenderRect();
    if (rect.IsEmpty())
        return;

    const float width = UIScale() * FOutlineWidth;
    if (FFilled && FOutline && FOutlineThick) {
        // The border lies half outside and half inside the rectangle. For an upward triangle of
        // 100 by 100 and a width of 4, the back shape is 104 by 104 plus 4 at the top, and the
        // fill on it is 96 by 96. The order matters, as the fill covers the middle of the back
        // shape.
        DrawFilled(FShapeType, GrowAtApex(FShapeType, rect.Grow(width / 2), width), FOutlineColor);
        DrawFilled(FShapeType, rect.Grow(-width / 2), FColor);
        return;
    }

    if (FFilled)
        DrawFilled(FShapeType, rect, FColor);
    // Also reached with OutlineThick set when the shape is not filled, since a larger shape behind
    // would have nothing to cover its middle.
    if (FOutline && width > 0)
        DrawOutline(FShapeType, rect, FOutlineColor, width);
}

} // namespace tarn
