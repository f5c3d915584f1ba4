/*
 * Turns pointer and arrow-key input into slider positions, and draws the track, the thumb and the
 * text. The value itself belongs to descendants: input reaches them through MoveToPosition or
 * Step, DoChange then notifies the outside, and Render asks them for ThumbPosition and ValueText.
 * Pointer mapping and thumb drawing both rely on GetThumbSize, so the two must keep using the same
 * travel for the thumb's centre to follow the pointer.
 */
#include "ui/controls/AbstractSlider.h"

#include "fonts/AbstractFont.h"
#include "ui/Container.h"
#include "ui/Theme.h"
#include "ui/controls/ControlHelpers.h"

namespace tarn {

const TComponentClass& TTarnAbstractSlider::StaticClass()
{
    using T = TTarnAbstractSlider;
    static const auto description = DescribeComponent<T, TTarnUserInterfaceFont>({
        Property<&T::Width, &T::SetWidth>("Width").WithDefault(DefaultWidth).Layout(),
        Property<&T::Height, &T::SetHeight>("Height").WithDefault(DefaultHeight).Layout(),
        Property<&T::DisplayValue, &T::SetDisplayValue>("DisplayValue").WithDefault(true).Basic(),
        Property<&T::Caption, &T::SetCaption>("Caption").Basic(),
        SubComponentProperty<&T::Background>("Background").Basic(),
        SubComponentProperty<&T::Thumb>("Thumb").Basic(),
        ColorProperty<&T::TextColor, &T::SetTextColor>("TextColorPersistent", Black).Basic(),
    });
    return description;
}

TTarnAbstractSlider::TTarnAbstractSlider()
{
    SetWidth(DefaultWidth);
    SetHeight(DefaultHeight);
    // Both images are handed out by reference and can be changed without a setter of this class,
    // so this handler is what asks for the repaint.
    FBackground.OnChange = FThumb.OnChange = [this](TTarnImagePersistent&) { VisibleChange(chRender); };
}

void TTarnAbstractSlider::DoChange()
{
    CallHandler(OnChange, *this);
}

bool TTarnAbstractSlider::Press(const TInputPressRelease& event)
{
    if (TTarnUserInterfaceFont::Press(event))
        return true;

    // The comparison doubles as the direction: the right arrow gives Step(true), the left one
    // Step(false).
    if (event.IsKey(TKey::keyArrowRight) || event.IsKey(TKey::keyArrowLeft))
        Step(event.Key == TKey::keyArrowRight);
    else if (event.IsMouseButton(TTarnMouseButton::buttonLeft))
        MoveToPosition(XCoordToSliderPosition(event.Position.X, RenderRect()));
    else
        return false;

    DoChange();
    return true;
}

bool TTarnAbstractSlider::Motion(const TInputMotion& event)
{
    if (TTarnUserInterfaceFont::Motion(event))
        return true;
    // Motion without the left button held is mere hovering and must not move the thumb.
    if (!event.Pressed.Contains(TTarnMouseButton::buttonLeft))
        return false;

    MoveToPosition(XCoordToSliderPosition(event.Position.X, RenderRect()));
    DoChange();
    return true;
}

void TTarnAbstractSlider::Update(float secondsPassed, bool& handleInput)
{
    // If the parent's Update destroys this slider, alive turns false and no member is read
    // afterwards.
    const TObserver<TTarnUserInterface> alive(this);
    TTarnUserInterfaceFont::Update(secondsPassed, handleInput);
    if (!alive || !Container())
        return;

    const TKeysPressed& pressed = Container()->Pressed();
    if (pressed[TKey::keyArrowRight] || pressed[TKey::keyArrowLeft])
        handleInput = false;
}

TVector2 TTarnAbstractSlider::GetThumbSize(const TFloatRectangle& track) const
{
    // Without an image of its own the thumb is a square as high as the track, whatever the size of
    // the theme's image. The track is already in scaled pixels, so UIScale is applied only to the
    // image size below.
    if (FThumb.Empty())
        return {track.Height, track.Height};
    return UIScale() * TVector2(FThumb.Width(), FThumb.Height());
}

double TTarnAbstractSlider::XCoordToSliderPosition(float x, const TFloatRectangle& track) const
{
    const float thumbWidth = GetThumbSize(track).X;
    // The thumb has no room to travel here, and the range below would be empty or reversed. Each
    // half of the track then stands for one end: on a track 20 wide with a thumb of 30, x = 8
    // gives 0 and x = 12 gives 1.
    if (track.Width <= thumbWidth)
        return x < track.Center().X ? 0 : 1;
    // The thumb's centre travels from half a thumb inside the left end to half a thumb inside the
    // right. With a track from 0 to 200 and a thumb of 30, x = 15 gives 0, 100 gives 0.5, and 185
    // or more gives 1.
    return MapRangeClamped(x, track.Left + thumbWidth / 2, track.Right() - thumbWidth / 2, 0, 1);
}

void TTarnAbstractSlider::Render()
{
    TTarnUserInterfaceFont::Render();
    const TFloatRectangle track = RenderRect();
    if (track.IsEmpty())
        return;

    DrawUiImage(FBackground.Empty() ? Theme().GetImagePersistent(TThemeImage::tiSliderBackground) : FBackground, track,
                UIScale());
    // With an empty range there is no thumb, but the track and the text are still drawn.
    if (const std::optional<double> position = ThumbPosition())
        RenderThumb(track, *position);
    if (FDisplayValue)
        RenderText(track);
}

void TTarnAbstractSlider::RenderThumb(const TFloatRectangle& track, double position)
{
    const TVector2 size = GetThumbSize(track);
    TFloatRectangle rect = track.CenterInside(size.X, size.Y);
    // The inverse of XCoordToSliderPosition, for the left edge: with a track of 200 and a thumb of
    // 30, position 0.5 puts the edge at 85 and so the centre at 100.
    rect.Left = track.Left + Round(MapRangeClamped(position, 0, 1, 0, track.Width - size.X));

    DrawUiImage(FThumb.Empty() ? Theme().GetImagePersistent(TThemeImage::tiSliderThumb) : FThumb, rect, UIScale());
}

void TTarnAbstractSlider::RenderText(const TFloatRectangle& track) const
{
    const std::string value = ValueText();
    const std::string text = value.empty() ? FCaption : SAppendPart(FCaption, ": ", value);

    TTarnAbstractFont& font = Font();
    font.Print(track.CenterInside(font.TextWidth(text), font.Height()).LeftBottom(), FTextColor, text);
}

} // namespace tarn
