/*
 * Turns a finger drag into 3D-mouse style readings and draws the lever. Press picks the finger and
 * zeroes the offset, Motion adds up that finger's movement, and Release drops both, so the
 * readings return to zero. Render and GetSensorValues only read the offset: the first limits a
 * copy of it to the ring, the second scales the full value by the same MaxOffsetDist. Sizes come
 * from the theme's pictures, so they follow the mode and the scale.
 */
#include "viewport/navigation/TouchControl.h"

#include "base/component/Property.h"
#include "glbase/drawable/ImagePersistent.h"

#include <numbers>

namespace tarn {
namespace {

using enum TTarnTouchCtlMode;

/// What a drag across the whole ring reads as.
constexpr float FullTranslation = 200;
constexpr float FullRotation = 10;
constexpr double OneDegree = std::numbers::pi / 180;

} // namespace

const TComponentClass& TTarnTouchControl::StaticClass()
{
    using T = TTarnTouchControl;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::TouchMode, &T::SetTouchMode>("TouchMode").WithDefault(ctcmWalking),
        Property<&T::Position, &T::SetPosition>("Position").WithDefault(TTarnTouchPosition::tpManual),
        Property<&T::Scale, &T::SetScale>("Scale").WithDefault(1.0f),
    });
    return description;
}

TTarnTouchControl::TTarnTouchControl() = default;

void TTarnTouchControl::SetPosition(TTarnTouchPosition value)
{
    // tpManual is the initial value, so choosing it on a new lever leaves the anchors alone. Going
    // back to it from a corner sets both anchors to 0, so a caller's own anchors belong after that
    // call.
    if (FPosition == value)
        return;
    FPosition = value;
    constexpr float margin = 24;
    switch (value) {
    case TTarnTouchPosition::tpManual:
        Anchor(THorizontalPosition::hpLeft, 0);
        Anchor(TVerticalPosition::vpBottom, 0);
        break;
    case TTarnTouchPosition::tpLeft:
        Anchor(THorizontalPosition::hpLeft, margin);
        Anchor(TVerticalPosition::vpBottom, margin);
        break;
    case TTarnTouchPosition::tpRight:
        // Negative, to bring the lever inwards from the parent's right edge.
        Anchor(THorizontalPosition::hpRight, -margin);
        Anchor(TVerticalPosition::vpBottom, margin);
        break;
    }
}

TThemeImage TTarnTouchControl::OuterImage() const
{
    return FTouchMode == ctcmFlyUpdown ? TThemeImage::tiTouchCtlFlyOuter : TThemeImage::tiTouchCtlOuter;
}

TThemeImage TTarnTouchControl::InnerImage() const
{
    return FTouchMode == ctcmFlyUpdown ? TThemeImage::tiTouchCtlFlyInner : TThemeImage::tiTouchCtlInner;
}

void TTarnTouchControl::PreferredSize(float& width, float& height)
{
    const TTarnImagePersistent& outer = Theme().GetImagePersistent(OuterImage());
    width = static_cast<float>(outer.Width()) * TotalScale();
    height = static_cast<float>(outer.Height()) * TotalScale();
}

float TTarnTouchControl::MaxOffsetDist() const
{
    TTarnTheme& theme = Theme();
    const float outer = static_cast<float>(theme.GetImagePersistent(OuterImage()).Width());
    const float inner = static_cast<float>(theme.GetImagePersistent(InnerImage()).Width());
    // Half the difference of the widths is the gap between a centred knob and the ring's edge.
    // Widths 150 and 50 at a total scale of 2 give 100 pixels.
    return TotalScale() * (outer - inner) / 2;
}

void TTarnTouchControl::Render()
{
    TTarnUserInterface::Render();
    const TFloatRectangle rect = RenderRect();
    TTarnTheme& theme = Theme();
    theme.Draw(rect, OuterImage(), UIScale());

    // The knob stops at the ring, while the readings go on growing with the drag.
    TVector2 offset = FLeverOffset;
    if (const float max = MaxOffsetDist(); offset.Length() > max)
        offset = offset.AdjustToLength(max);
    // This mode reads only the vertical drag, so the knob keeps to the vertical line.
    if (FTouchMode == ctcmFlyUpdown)
        offset.X = 0;

    const TTarnImagePersistent& inner = theme.GetImagePersistent(InnerImage());
    const float width = static_cast<float>(inner.Width()) * TotalScale();
    const float height = static_cast<float>(inner.Height()) * TotalScale();
    const TVector2 middle = rect.Center() + offset;
    theme.Draw(TFloatRectangle(middle.X - width / 2, middle.Y - height / 2, width, height), InnerImage(), UIScale());
}

bool TTarnTouchControl::Press(const TInputPressRelease& event)
{
    if (TTarnUserInterface::Press(event))
        return true;
    if (event.EventType != TInputPressReleaseType::itMouseButton)
        return false;
    // Motion and Release compare with this index, so events of other fingers neither move the knob
    // nor end the drag.
    FDragging = event.FingerIndex;
    FLeverOffset = {};
    return true;
}

bool TTarnTouchControl::Release(const TInputPressRelease& event)
{
    if (TTarnUserInterface::Release(event))
        return true;
    if (event.EventType != TInputPressReleaseType::itMouseButton || FDragging != event.FingerIndex)
        return false;
    FDragging.reset();
    FLeverOffset = {};
    VisibleChange(chRender);
    return true;
}

bool TTarnTouchControl::Motion(const TInputMotion& event)
{
    if (TTarnUserInterface::Motion(event))
        return true;
    // An empty FDragging is unequal to any index, so motion without a press stops here too.
    if (FDragging != event.FingerIndex)
        return false;
    FLeverOffset += event.Position - event.OldPosition;
    VisibleChange(chRender);
    return true;
}

void TTarnTouchControl::GetSensorValues(TTouchSensorValues& values) const
{
    const float dist = MaxOffsetDist();
    // A lever without pictures has no room to move in.
    if (dist <= 0)
        return;
    const float ox = FLeverOffset.X;
    const float oy = FLeverOffset.Y;
    // Dividing by the knob's range makes the readings depend on the share of the ring covered, not
    // on its size in pixels. With a range of 100, a Y offset of 50 reads as -100 on Z when
    // walking, and one of 150 as -300.
    const float move = FullTranslation / dist;
    const float turn = FullRotation / dist;
    switch (FTouchMode) {
    case ctcmWalking:
        values.Translation.X = ox * move / 1.5f;
        values.Translation.Z = -oy * move;
        // Length and Angle are fixed by the mode; the size of the drag shows only in the axis
        // values.
        values.Length = 20;
        break;
    case ctcmWalkWithSideRot:
        values.Translation.Z = -oy * move;
        values.Length = 20;
        values.Rotation.Y = -ox * turn;
        values.Angle = OneDegree;
        break;
    case ctcmHeadRotation:
        values.Rotation.X = oy * turn;
        values.Rotation.Y = -ox * turn;
        values.Angle = OneDegree;
        break;
    case ctcmFlyUpdown:
        values.Translation.Y = oy * move;
        values.Length = 20;
        break;
    case ctcmPanXY:
        values.Translation.X = -ox * move;
        values.Translation.Y = -oy * move;
        values.Length = 5;
        break;
    }
}

} // namespace tarn
