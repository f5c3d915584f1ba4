/*
 * Turns presses, motions and held keys into scroll positions, and keeps a bar that shows the
 * position. Input handlers go through JumpTo, which ends inertia, except for dragging the content,
 * which calls SetScroll and gathers the distance for a later speed. Update then fits the position
 * to the range, places the bar, applies held keys and inertia, and places the bar again. Presses,
 * slider drags and rendering all use FBar as the last Update left it. SetScroll may run a handler
 * that destroys the control, so its callers touch no member after it unless they have checked that
 * the control is alive.
 */
#include "ui/controls/ScrollViewCustom.h"

#include "ui/Container.h"
#include "ui/Theme.h"
#include "ui/controls/ControlHelpers.h"

namespace tarn {
namespace {

using enum TKey;

constexpr TTarnMouseButton DragButton = TTarnMouseButton::buttonLeft;
constexpr double InertiaSeconds = 0.5;
constexpr double FadeSeconds = 0.5;

} // namespace

const TComponentClass& TTarnScrollViewCustom::StaticClass()
{
    using T = TTarnScrollViewCustom;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::KeyScrollSpeed>("KeyScrollSpeed").WithDefault(200),
        Property<&T::WheelScrollSpeed>("WheelScrollSpeed").WithDefault(20),
        Property<&T::ScrollBarWidth>("ScrollBarWidth").WithDefault(0).Basic(),
        Property<&T::ScrollBarLeft>("ScrollBarLeft").WithDefault(false),
        Property<&T::EnableDragging>("EnableDragging").WithDefault(true).Basic(),
        Property<&T::Scroll, &T::SetScroll>("Scroll").WithDefault(0).StoredIf<&T::ScrollIsStored>(),
        SubComponentProperty<&T::ScrollbarFrame>("ScrollbarFrame").Basic(),
        SubComponentProperty<&T::ScrollbarSlider>("ScrollbarSlider").Basic(),
        Property<&T::ScrollbarVerticalMargin, &T::SetScrollbarVerticalMargin>("ScrollbarVerticalMargin")
            .WithDefault(0)
            .Basic()
            .Layout(),
        ColorProperty<&T::TintScrollBarInactive>("TintScrollBarInactivePersistent", White),
    });
    return description;
}

TTarnScrollViewCustom::TTarnScrollViewCustom()
{
    FScrollbarFrame.OnChange = FScrollbarSlider.OnChange = [this](TTarnImagePersistent&) { VisibleChange(chRender); };
}

float TTarnScrollViewCustom::EffectiveScrollBarWidth() const
{
    return ScrollBarWidth != 0 ? ScrollBarWidth : Theme().ScrollBarWidth;
}

void TTarnScrollViewCustom::ResetInertialForce()
{
    // Zero speed stops the motion. Zero time restarts the fade, so a jump by key or wheel also
    // lights up the bar.
    FDragSpeed = 0;
    FTimeSinceDraggingStopped = 0;
}

void TTarnScrollViewCustom::JumpTo(float scroll)
{
    ResetInertialForce();
    SetScroll(scroll);
}

bool TTarnScrollViewCustom::PreviewPress(const TInputPressRelease& event)
{
    if (TTarnUserInterface::PreviewPress(event))
        return true;
    if (!FBar.Visible || !event.IsMouseButton(DragButton) || !FBar.Track.Contains(event.Position))
        return false;

    // Y grows upwards, so a press under the slider moves towards the end of the content. The
    // slider's lower edge belongs to it and its upper edge does not: for one from 40 to 90, a
    // press at 40 starts a drag and one at 90 goes a page back.
    if (event.Position.Y < FBar.Slider.Bottom)
        JumpTo(Scroll() + PageSize());
    else if (event.Position.Y >= FBar.Slider.Top())
        JumpTo(Scroll() - PageSize());
    else
        FScrollBarDragging = true;
    return true;
}

bool TTarnScrollViewCustom::Press(const TInputPressRelease& event)
{
    if (TTarnUserInterface::Press(event))
        return true;
    if (!FBar.Visible)
        return false;

    if (event.EventType == TInputPressReleaseType::itMouseWheel && event.MouseWheelVertical) {
        // A positive wheel step leads to the top: at the default speed, one step from 100 gives
        // 80.
        JumpTo(Scroll() - event.MouseWheelScroll * WheelScrollSpeed);
        return true;
    }
    // Taking the press is what brings the motions of the drag here.
    return PressScrollKey(event) || (EnableDragging && event.IsMouseButton(DragButton));
}

// Returns true for a key it knows even when the position is at its limit and nothing moves.
bool TTarnScrollViewCustom::PressScrollKey(const TInputPressRelease& event)
{
    if (event.IsKey(keyPageUp) || event.IsKey(keyNumpadPageUp))
        JumpTo(Scroll() - PageSize());
    else if (event.IsKey(keyPageDown) || event.IsKey(keyNumpadPageDown))
        JumpTo(Scroll() + PageSize());
    else if (event.IsKey(keyHome) || event.IsKey(keyNumpadHome))
        JumpTo(ScrollMin());
    else if (event.IsKey(keyEnd) || event.IsKey(keyNumpadEnd))
        JumpTo(ScrollMax());
    else
        return false;
    return true;
}

bool TTarnScrollViewCustom::Release(const TInputPressRelease& event)
{
    if (TTarnUserInterface::Release(event))
        return true;
    if (!event.IsMouseButton(DragButton))
        return false;

    FScrollBarDragging = false;
    return true;
}

bool TTarnScrollViewCustom::Motion(const TInputMotion& event)
{
    if (TTarnUserInterface::Motion(event))
        return true;

    const float rise = event.Position.Y - event.OldPosition.Y;
    if (FScrollBarDragging) {
        // The whole track stands for CompleteSize: with 1000 units on a track of 200 pixels, 10
        // pixels down add 50. Both lengths are in pixels, so UIScale cancels out. The height is
        // not zero here, since a drag starts only on a visible bar and Update ends it when the bar
        // goes.
        JumpTo(Scroll() - CompleteSize() * rise / FBar.Track.Height);
        return true;
    }
    if (!EnableDragging || !event.Pressed.Contains(DragButton))
        return false;

    // The content follows the pointer, so moving up raises the scroll; at a UIScale of 2, 10
    // pixels make 5 units. Several motions may come between two updates, hence the sum.
    FDragSinceLastUpdate += rise / UIScale();
    SetScroll(Scroll() + rise / UIScale());
    return true;
}

TTarnScrollViewCustom::TBar TTarnScrollViewCustom::PlaceBar() const
{
    const TFloatRectangle rect = RenderRect();
    // The default TBar is an invisible one. Leaving here also keeps the division by CompleteSize
    // below from meeting zero.
    if (rect.IsEmpty() || CompleteSize() <= 0 || ScrollMax() == 0)
        return {};

    const float scale = UIScale();
    const float width = scale * EffectiveScrollBarWidth();
    const TFloatRectangle track =
        (ScrollBarLeft ? rect.LeftPart(width) : rect.RightPart(width)).Grow(0, -scale * FScrollbarVerticalMargin);

    // The slider takes the share of the track that the page has of the content: a page of 250 in
    // 1000 on a track of 200 gives 50, unless the theme's minimum is larger.
    const float sliderHeight =
        std::max(PageSize() * track.Height / CompleteSize(), scale * Theme().MinimumScrollbarSliderHeight);
    const float travel = track.Height - sliderHeight;
    if (travel <= DefaultEpsilon<float>)
        return {};

    // The range is reversed because the lift counts from the bottom of the track. With a travel of
    // 150 and a ScrollMax of 750, scroll 0 lifts the slider by 150, 250 by 100 and 750 by 0.
    const float lift = MapRange(Scroll(), ScrollMin(), ScrollMax(), travel, 0);
    return {true, track, track.BottomPart(sliderHeight).Translate({0, lift})};
}

void TTarnScrollViewCustom::Update(float secondsPassed, bool& handleInput)
{
    const TObserver<TTarnUserInterface> alive(this);
    TTarnUserInterface::Update(secondsPassed, handleInput);
    // The sizes can change without a call to SetScroll: when content of 500 shrinks to 300 under a
    // page of 200, a scroll of 250 has to become 100.
    if (alive && ClampScroll(Scroll()) != Scroll())
        SetScroll(Scroll());
    if (!alive)
        return;

    Change(FBar, PlaceBar(), chRender);
    if (!FBar.Visible) {
        FScrollBarDragging = false;
        FScrollbarActive = 0;
        // The test keeps a hidden bar from causing a jump in every update once the view rests at
        // the top.
        if (Scroll() != ScrollMin() || FDragSpeed != 0)
            JumpTo(ScrollMin());
        return;
    }

    if (handleInput)
        UpdateKeys(secondsPassed, handleInput);
    if (alive)
        UpdateInertia(secondsPassed);
    if (!alive)
        return;

    UpdateActivity(secondsPassed);
    // Keys and inertia may have moved the position since the first placing.
    Change(FBar, PlaceBar(), chRender);
}

void TTarnScrollViewCustom::UpdateKeys(float secondsPassed, bool& handleInput)
{
    const TKeysPressed& pressed = Container()->Pressed();
    const bool up = pressed[keyArrowUp] || pressed[keyNumpadUp];
    const bool down = pressed[keyArrowDown] || pressed[keyNumpadDown];
    if (!up && !down)
        return;

    handleInput = false;
    // The two flags subtract as 0 or 1, so opposite keys held together cancel out, yet still take
    // the input and stop inertia.
    JumpTo(Scroll() + (down - up) * KeyScrollSpeed * secondsPassed);
}

void TTarnScrollViewCustom::UpdateInertia(float secondsPassed)
{
    // Emptied in every call, so that distance from one drag cannot leak into the speed of the
    // next.
    const double dragged = std::exchange(FDragSinceLastUpdate, 0);
    if (Container() && Container()->MousePressed().Contains(DragButton)) {
        // Only the latest update counts: 8 units in 0.02 seconds give 400 units a second, while a
        // pointer held still before the release gives 0 and no inertia.
        FDragSpeed = IsZero(secondsPassed) ? 0 : dragged / secondsPassed;
        FTimeSinceDraggingStopped = 0;
        return;
    }

    FTimeSinceDraggingStopped += secondsPassed;
    if (FDragSpeed == 0 || FTimeSinceDraggingStopped >= InertiaSeconds)
        return;

    // The speed falls evenly to zero: from 400 at the release it is 200 after 0.25 seconds.
    const double speed = MapRange(FTimeSinceDraggingStopped, 0, InertiaSeconds, FDragSpeed, 0);
    const float scroll = ClampScroll(Scroll() + speed * secondsPassed);
    if (scroll == (speed > 0 ? ScrollMax() : ScrollMin()))
        FTimeSinceDraggingStopped = InertiaSeconds;
    // Last, since a handler of the change may destroy the control.
    SetScroll(scroll);
}

void TTarnScrollViewCustom::UpdateActivity(float secondsPassed)
{
    // UpdateInertia has to run first, as it holds this time at 0 while the button is down and adds
    // to it otherwise.
    const bool inUse = FTimeSinceDraggingStopped == 0;
    FTimeSinceDraggingStarted = inUse ? FTimeSinceDraggingStarted + secondsPassed : 0;

    const double activity = inUse ? MapRangeClamped(FTimeSinceDraggingStarted, 0, FadeSeconds, 0, 1)
                                  : MapRangeClamped(FTimeSinceDraggingStopped, 0, FadeSeconds, 1, 0);
    Change(FScrollbarActive, activity, chRender);
}

void TTarnScrollViewCustom::RenderOverChildren()
{
    if (FBar.Visible) {
        const TTarnColor tint = Lerp(FScrollbarActive, TintScrollBarInactive, White);
        const auto draw = [&](TTarnImagePersistent& own, TThemeImage themeImage, const TFloatRectangle& rect) {
            DrawUiImage(own.Empty() ? Theme().GetImagePersistent(themeImage) : own, rect, UIScale(), tint);
        };
        draw(FScrollbarFrame, TThemeImage::tiScrollbarFrame, FBar.Track);
        draw(FScrollbarSlider, TThemeImage::tiScrollbarSlider, FBar.Slider);
    }
    TTarnUserInterface::RenderOverChildren();
}

} // namespace tarn
