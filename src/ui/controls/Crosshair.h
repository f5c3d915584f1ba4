#pragma once

#include "ui/Theme.h"
#include "ui/UserInterface.h"

namespace tarn {

enum class TTarnCrosshairShape { csCross, csCrossRect };

/// An aiming mark, in the middle of its parent unless it is anchored otherwise.
class TTarnCrosshair : public TTarnUserInterface {
    TARN_COMPONENT

    static constexpr float DefaultSize = 16;

    TTarnCrosshair();

    TTarnCrosshairShape Shape() const { return FShape; }
    void SetShape(TTarnCrosshairShape value) { Change(FShape, value, chRectangle); }
    const TTarnColor& Color() const { return FColor; }
    void SetColor(const TTarnColor& value) { Change(FColor, value, chRender); }

    TThemeImage ImageType() const;

    void Render() override;

private:
    TTarnCrosshairShape FShape = TTarnCrosshairShape::csCross;
    TTarnColor FColor = White;
};

} // namespace tarn
