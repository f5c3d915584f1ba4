#pragma once

#include "glbase/drawable/ImagePersistent.h"
#include "ui/text/UserInterfaceFont.h"

namespace tarn {

/// A horizontal track with a thumb, which the user moves with the pointer or the arrow keys.
class TTarnAbstractSlider : public TTarnUserInterfaceFont {
    TARN_COMPONENT

    static constexpr float DefaultWidth = 200;
    static constexpr float DefaultHeight = 30;

    TTarnAbstractSlider();

    /// Called after each action of the user, even one that left the value as it was.
    TUiNotifyEvent OnChange;

    /// Whether the caption and the value are printed on the track.
    bool DisplayValue() const { return FDisplayValue; }
    void SetDisplayValue(bool value) { Change(FDisplayValue, value, chRender); }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { Change(FCaption, value, chRender); }
    const TTarnColor& TextColor() const { return FTextColor; }
    void SetTextColor(const TTarnColor& value) { Change(FTextColor, value, chRender); }

    /// While these are empty, the theme's are drawn.
    TTarnImagePersistent& Background() { return FBackground; }
    TTarnImagePersistent& Thumb() { return FThumb; }

    bool Press(const TInputPressRelease& event) override;
    bool Motion(const TInputMotion& event) override;
    void Update(float secondsPassed, bool& handleInput) override;
    void Render() override;

protected:
    virtual void DoChange();

    // A position is 0 at the left end of the track and 1 at the right.

    /// None when the range is empty.
    virtual std::optional<double> ThumbPosition() const = 0;
    virtual void MoveToPosition(double position) = 0;
    virtual void Step(bool forward) = 0;
    virtual std::string ValueText() const = 0;

private:
    TVector2 GetThumbSize(const TFloatRectangle& track) const;
    double XCoordToSliderPosition(float x, const TFloatRectangle& track) const;
    void RenderThumb(const TFloatRectangle& track, double position);
    void RenderText(const TFloatRectangle& track) const;

    std::string FCaption;
    TTarnColor FTextColor = Black;
    bool FDisplayValue = true;
    TTarnImagePersistent FBackground;
    TTarnImagePersistent FThumb;
};

} // namespace tarn
