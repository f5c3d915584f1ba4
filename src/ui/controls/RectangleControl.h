#pragma once

#include "ui/Theme.h"
#include "ui/UserInterface.h"

namespace tarn {

/// Fills its rectangle with a colour, or with an image of the theme tinted by that colour.
class TTarnRectangleControl : public TTarnUserInterface {
    TARN_COMPONENT

    const TTarnColor& Color() const { return FColor; }
    void SetColor(const TTarnColor& value) { Change(FColor, value, chRender); }

    bool UseThemeImage() const { return FUseThemeImage; }
    void SetUseThemeImage(bool value) { Change(FUseThemeImage, value, chRender); }
    TThemeImage ThemeImage() const { return FThemeImage; }
    void SetThemeImage(TThemeImage value) { Change(FThemeImage, value, chRender); }

    /// Keeps presses, releases and motions from the controls behind.
    bool InterceptInput() const { return FInterceptInput; }
    void SetInterceptInput(bool value) { FInterceptInput = value; }

    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    bool Motion(const TInputMotion& event) override;
    void Render() override;

private:
    TTarnColor FColor = White;
    TThemeImage FThemeImage = TThemeImage::tiWindow;
    bool FUseThemeImage = false;
    bool FInterceptInput = false;
};

} // namespace tarn
