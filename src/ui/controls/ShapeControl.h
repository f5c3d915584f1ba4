#pragma once

#include "ui/UserInterface.h"

namespace tarn {

enum class TShapeType { stRectangle, stCircle, stTriangleUp, stTriangleDown, stTriangleRight, stTriangleLeft };

/// A rectangle, an ellipse or a triangle that fills the control.
class TTarnShape : public TTarnUserInterface {
    TARN_COMPONENT

    TShapeType ShapeType() const { return FShapeType; }
    void SetShapeType(TShapeType value) { Change(FShapeType, value, chRender); }

    bool Filled() const { return FFilled; }
    void SetFilled(bool value) { Change(FFilled, value, chRender); }
    const TTarnColor& Color() const { return FColor; }
    void SetColor(const TTarnColor& value) { Change(FColor, value, chRender); }

    bool Outline() const { return FOutline; }
    void SetOutline(bool value) { Change(FOutline, value, chRender); }
    const TTarnColor& OutlineColor() const { return FOutlineColor; }
    void SetOutlineColor(const TTarnColor& value) { Change(FOutlineColor, value, chRender); }
    float OutlineWidth() const { return FOutlineWidth; }
    void SetOutlineWidth(float value) { Change(FOutlineWidth, value, chRender); }
    /// Draws the outline of a filled shape as a larger shape behind it, since drivers limit the width of lines.
    bool OutlineThick() const { return FOutlineThick; }
    void SetOutlineThick(bool value) { Change(FOutlineThick, value, chRender); }

    void Render() override;

private:
    TShapeType FShapeType = TShapeType::stRectangle;
    TTarnColor FColor = White;
    TTarnColor FOutlineColor = Black;
    float FOutlineWidth = 1;
    bool FFilled = true;
    bool FOutline = false;
    bool FOutlineThick = false;
};

} // namespace tarn
