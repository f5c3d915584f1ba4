#pragma once

#include "glbase/drawable/ImagePersistent.h"
#include "ui/UserInterface.h"

namespace tarn {

/// Vertical scrolling by a bar that is drawn over the content, by keys, by the wheel and by dragging with inertia.
/// A descendant says what is scrolled, and in which units.
class TTarnScrollViewCustom : public TTarnUserInterface {
    TARN_COMPONENT

    TTarnScrollViewCustom();

    /// 0 shows the top. Setting it keeps to the range.
    virtual float Scroll() const = 0;
    virtual void SetScroll(float value) = 0;
    virtual float PageSize() const = 0;
    virtual float CompleteSize() const = 0;
    float ScrollMin() const { return 0; }
    float ScrollMax() const { return std::max(0.0f, CompleteSize() - PageSize()); }

    /// For each second, and for each step.
    float KeyScrollSpeed = 200;
    float WheelScrollSpeed = 20;
    /// Whether the content itself can be dragged.
    bool EnableDragging = true;
    void ResetInertialForce();

    /// 0 is the theme's.
    float ScrollBarWidth = 0;
    float EffectiveScrollBarWidth() const;
    bool ScrollBarLeft = false;
    /// Above and below the bar.
    float ScrollbarVerticalMargin() const { return FScrollbarVerticalMargin; }
    void SetScrollbarVerticalMargin(float value) { Change(FScrollbarVerticalMargin, value, chRender); }

    /// While these are empty, the theme's are drawn.
    TTarnImagePersistent& ScrollbarFrame() { return FScrollbarFrame; }
    TTarnImagePersistent& ScrollbarSlider() { return FScrollbarSlider; }
    /// The bar fades to this tint when it is left alone.
    TTarnColor TintScrollBarInactive = White;

    /// As of the last update; the rectangles are in container pixels.
    bool ScrollbarVisible() const { return FBar.Visible; }
    const TFloatRectangle& ScrollbarFrameRect() const { return FBar.Track; }
    const TFloatRectangle& ScrollbarSliderRect() const { return FBar.Slider; }

    bool PreviewPress(const TInputPressRelease& event) override;
    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    bool Motion(const TInputMotion& event) override;
    void Update(float secondsPassed, bool& handleInput) override;
    void RenderOverChildren() override;

protected:
    float ClampScroll(float value) const { return std::clamp(value, ScrollMin(), ScrollMax()); }
    virtual bool ScrollIsStored() const = 0;

private:
    struct TBar {
        bool Visible = false;
        TFloatRectangle Track;
        TFloatRectangle Slider;

        bool operator==(const TBar&) const = default;
    };

    TBar PlaceBar() const;
    void JumpTo(float scroll);
    bool PressScrollKey(const TInputPressRelease& event);
    void UpdateKeys(float secondsPassed, bool& handleInput);
    void UpdateInertia(float secondsPassed);
    void UpdateActivity(float secondsPassed);

    TTarnImagePersistent FScrollbarFrame;
    TTarnImagePersistent FScrollbarSlider;
    float FScrollbarVerticalMargin = 0;

    TBar FBar;
    bool FScrollBarDragging = false;
    /// From 0 for a bar that is left alone to 1.
    float FScrollbarActive = 0;
    double FDragSinceLastUpdate = 0;
    double FDragSpeed = 0;
    double FTimeSinceDraggingStopped = 0;
    double FTimeSinceDraggingStarted = 0;
};

} // namespace tarn
