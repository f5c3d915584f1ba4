/*
 * Turns a control's size, border and anchor settings into rectangles, first relative to the parent
 * and then in container pixels. Settings are held in unscaled units and multiplied by UIScale()
 * when a rectangle is made. ComputeRect() decides the size, RectWithoutAnchors() guards it against
 * recursion, FastRectWithoutAnchors() remembers it and RectWithAnchors() moves it into place.
 * Questions run both ways, since a child may ask for its parent's rectangle while an auto-sized
 * parent asks for its children's, so a changed setting has to drop what was remembered.
 */
#include "base/Guards.h"
#include "base/Log.h"
#include "base/Scalar.h"
#include "ui/Container.h"

namespace tarn {
namespace {

TFloatRectangle InsideBorder(const TFloatRectangle& rect, const TBorder& border, float scale)
{
    if (!border.Exists())
        return rect;
    return rect.RemoveTop(border.TotalTop() * scale)
        .RemoveRight(border.TotalRight() * scale)
        .RemoveBottom(border.TotalBottom() * scale)
        .RemoveLeft(border.TotalLeft() * scale);
}

TFloatRectangle RectUnlessFlat(const TVector2& corner, const TVector2& size)
{
    // A size that is zero or negative in either direction gives the empty rectangle, and the
    // corner is then lost as well.
    return size.X > 0 && size.Y > 0 ? FloatRectangle(corner, size.X, size.Y) : TFloatRectangle::Empty();
}

} // namespace

void TTarnUserInterface::SetAutoSizeToChildren(bool value)
{
    if (std::exchange(FAutoSizeToChildren, value) != value)
        ForgetSizeFromChildren();
}

void TTarnUserInterface::SetAutoSizeToChildrenPaddingRight(float value)
{
    if (std::exchange(FAutoSizePadding.X, value) != value)
        ForgetSizeFromChildren();
}

void TTarnUserInterface::SetAutoSizeToChildrenPaddingTop(float value)
{
    if (std::exchange(FAutoSizePadding.Y, value) != value)
        ForgetSizeFromChildren();
}

// An auto-sized ancestor may depend on this control through several levels, so the remembered size
// is dropped all the way up to the root.
void TTarnUserInterface::ForgetSizeFromChildren()
{
    InternalForgetRectangles();
    for (TTarnUserInterface* control = this; control; control = control->Parent())
        control->FSizeFromChildren.reset();
}

void TTarnUserInterface::SetEnableUIScaling(bool value)
{
    if (std::exchange(FEnableUIScaling, value) != value)
        CheckUIScaleChanged();
}

void TTarnUserInterface::CheckUIScaleChanged()
{
    // Scale 1 stands for both having no container and having scaling switched off. The new value
    // is stored before the comparison acts, so UIScaleChanged() runs once per change.
    const float scale = FContainer && FEnableUIScaling ? FContainer->UIScale() : 1;
    if (std::exchange(FLastSeenUIScale, scale) == scale)
        return;

    ForgetSizeFromChildren();
    UIScaleChanged();
}

void TTarnUserInterface::CheckResize()
{
    TVector2Integer size;
    if (FContainer && !FContainer->IsDestroying())
        size = {FContainer->PixelsWidth(), FContainer->PixelsHeight()};
    if (std::exchange(FLastSeenContainerSize, size) != size)
        Resize();
}

bool TTarnUserInterface::ContainerSizeKnown() const
{
    return FContainer && !FContainer->IsDestroying() && FContainer->GLInitialized();
}

TRectangle TTarnUserInterface::ContainerRect() const
{
    // ContainerSizeKnown() is virtual and an override may return true without FContainer, so the
    // pointer is tested separately.
    return FContainer && ContainerSizeKnown() ? FContainer->PixelsRect() : TRectangle::Empty();
}

void TTarnUserInterface::Anchor(THorizontalPosition self, THorizontalPosition parent, float translationX)
{
    SetHorizontalAnchorSelf(self);
    SetHorizontalAnchorParent(parent);
    SetHorizontalAnchorDelta(translationX);
}

void TTarnUserInterface::Anchor(TVerticalPosition self, TVerticalPosition parent, float translationY)
{
    SetVerticalAnchorSelf(self);
    SetVerticalAnchorParent(parent);
    SetVerticalAnchorDelta(translationY);
}

// Both rectangles are in scaled pixels, so the result is divided by the scale before the unscaled
// x is added. The position is worked out once, from the sizes at the time of the call.
void TTarnUserInterface::Align(THorizontalPosition self, THorizontalPosition parent, float x)
{
    SetLeft(FastRectWithoutAnchors().AlignCore(self, ParentRect(), parent) / UIScale() + x);
}

void TTarnUserInterface::Align(TVerticalPosition self, TVerticalPosition parent, float y)
{
    SetBottom(FastRectWithoutAnchors().AlignCore(self, ParentRect(), parent) / UIScale() + y);
}

void TTarnUserInterface::Center()
{
    Align(THorizontalPosition::hpMiddle, THorizontalPosition::hpMiddle);
    Align(TVerticalPosition::vpMiddle, TVerticalPosition::vpMiddle);
}

TFloatRectangle TTarnUserInterface::RectWithoutAnchors() const
{
    // The flag is already set when an auto-sized parent asks a child for its size and that child,
    // through ParentRect(), asks the parent again. The empty answer ends the recursion.
    if (FInsideSizeComputation) {
        WritelnWarning("",
                       "UI control {} encountered an endless loop when trying to calculate it's size. This means that "
                       "UI child size depends on the parent (e.g. using FullSize or WidthFraction or HeightFraction), "
                       "while at the same time UI parent size depends on the child (e.g. using AutoSizeToChildren).",
                       DebugName());
        // Nothing that is being computed from this answer may be remembered.
        InternalForgetRectangles();
        return TFloatRectangle::Empty();
    }

    const TScopedValue inside(FInsideSizeComputation, true);
    // A query to the caller, but descendants bring their own derived data up to date in it.
    return const_cast<TTarnUserInterface*>(this)->ComputeRect();
}

TFloatRectangle TTarnUserInterface::FastRectWithoutAnchors() const
{
    // Without a container nothing would tell us of a change in what the size depends on.
    if (FCachedRectPinned || (FCachedRectEpoch == FLayoutEpoch && FContainer))
        return FCachedRect;

    // The epoch is read before the computation. If something advances it meanwhile, the stored
    // rectangle counts as outdated and the next call computes it again.
    const uint64_t epoch = FLayoutEpoch;
    FCachedRect = RectWithoutAnchors();
    // The flag is still set here only in a nested call, made while an outer computation of this
    // same control is running. Its answer is not marked with the current epoch.
    FCachedRectEpoch = FInsideSizeComputation ? 0 : epoch;
    return FCachedRect;
}

TFloatRectangle TTarnUserInterface::ComputeRect()
{
    BeforeSizing();

    const float scale = UIScale();
    const TVector2 corner = TVector2(FLeft, FBottom) * scale;
    // The first rule that applies wins: the size of the children, then the full parent, then the
    // explicit size with its fractions. The first two never reach PreferredSize().
    if (FAutoSizeToChildren)
        return RectUnlessFlat(corner, SizeFromChildren() * scale);
    if (FFullSize)
        return ParentRect();

    TVector2 size = TVector2(FWidth, FHeight) * scale;
    // A fraction of 0 means that the fixed size counts. The parent is asked only if a fraction is
    // set, which lets a child of fixed size sit in an auto-sized parent without a loop.
    if (FWidthFraction != 0 || FHeightFraction != 0) {
        const TFloatRectangle parent = ParentRect();
        if (FWidthFraction != 0)
            size.X = FWidthFraction * parent.Width;
        if (FHeightFraction != 0)
            size.Y = FHeightFraction * parent.Height;
    }

    // PreferredSize() works on the content without the border, in scaled pixels. With width 100,
    // scale 2 and a total border of 10, it is given 200 - 20 = 180, and the 20 is added back
    // afterwards.
    const TVector2 border = TVector2(FBorder.TotalWidth(), FBorder.TotalHeight()) * scale;
    TVector2 inner = size - border;
    PreferredSize(inner.X, inner.Y);
    return RectUnlessFlat(corner, inner + border);
}

// The result is kept in unscaled units and includes the padding. Without a child that exists and
// has a non-empty rectangle, it is the padding alone.
TVector2 TTarnUserInterface::SizeFromChildren()
{
    if (FSizeFromChildren)
        return *FSizeFromChildren;

    TVector2 size;
    for (size_t i = 0; i < ControlsCount(); ++i) {
        const TTarnUserInterface& child = Controls(i);
        if (!child.FExists)
            continue;
        const TFloatRectangle rect = child.FastRectWithoutAnchors().ScaleAround0(1 / UIScale());
        if (rect.IsEmpty())
            continue;

        // The offset counts by its absolute value, as a child anchored to the right is moved
        // inwards by a negative one. A child whose right edge is at 100, with translation -10 and
        // a total border of 4, needs a width of 114.
        size.X = std::max(size.X, rect.Right() + std::abs(child.FTranslation.X) + FBorder.TotalWidth());
        size.Y = std::max(size.Y, rect.Top() + std::abs(child.FTranslation.Y) + FBorder.TotalHeight());
    }
    return FSizeFromChildren.emplace(size + FAutoSizePadding);
}

TFloatRectangle TTarnUserInterface::ParentRect() const
{
    if (!Parent())
        return FloatRectangle(ContainerRect());

    TFloatRectangle rect = Parent()->FastRectWithoutAnchors();
    // Children are placed relative to their parent, so the parent's own position is removed. The
    // border is taken off after that, which leaves the left and bottom border widths as the
    // origin.
    rect.SetLeftBottom({});
    return InsideBorder(rect, Parent()->FBorder, UIScale());
}

TFloatRectangle TTarnUserInterface::RectWithAnchors(bool calculateEvenWithoutContainer) const
{
    if (!calculateEvenWithoutContainer && !ContainerSizeKnown())
        return TFloatRectangle::Empty();

    const TFloatRectangle rect = FastRectWithoutAnchors();
    // A full-size control already has the rectangle of its parent, so anchors and translation are
    // not applied.
    if (EffectiveFullSize())
        return rect;

    const TFloatRectangle parent = ParentRect();
    const TVector2 shift = FTranslation * UIScale();
    return rect.Translate({rect.AlignCore(FHorizontalAnchorSelf, parent, FHorizontalAnchorParent, shift.X),
                           rect.AlignCore(FVerticalAnchorSelf, parent, FVerticalAnchorParent, shift.Y)});
}

TFloatRectangle TTarnUserInterface::EffectiveRect() const
{
    // Passing true gives an answer even before the size of the container is known.
    return RectWithAnchors(true).ScaleAround0(1 / UIScale());
}

float TTarnUserInterface::EffectiveWidth() const
{
    const TFloatRectangle rect = FastRectWithoutAnchors();
    return rect.IsEmpty() ? 0 : rect.Width / UIScale();
}

float TTarnUserInterface::EffectiveHeight() const
{
    const TFloatRectangle rect = FastRectWithoutAnchors();
    return rect.IsEmpty() ? 0 : rect.Height / UIScale();
}

float TTarnUserInterface::EffectiveWidthForChildren() const
{
    return std::max(0.0f, EffectiveWidth() - FBorder.TotalWidth());
}

float TTarnUserInterface::EffectiveHeightForChildren() const
{
    return std::max(0.0f, EffectiveHeight() - FBorder.TotalHeight());
}

uint32_t TTarnUserInterface::CalculatedWidth() const
{
    return Round<uint32_t>(EffectiveWidth());
}

uint32_t TTarnUserInterface::CalculatedHeight() const
{
    return Round<uint32_t>(EffectiveHeight());
}

TFloatRectangle TTarnUserInterface::RenderRectWithBorder() const
{
    // The translation of the parent is found in the same way, so the offsets add up through
    // recursion to the root. A parent at (100, 50) puts a child at (10, 20) at (110, 70).
    const TFloatRectangle rect = RectWithAnchors();
    return Parent() ? rect.Translate(Parent()->LocalToContainerTranslation()) : rect;
}

TFloatRectangle TTarnUserInterface::RenderRect() const
{
    const TFloatRectangle rect = RenderRectWithBorder();
    return rect.IsEmpty() ? rect : InsideBorder(rect, FBorder, UIScale());
}

TVector2 TTarnUserInterface::LocalToContainerTranslation() const
{
    return RenderRectWithBorder().LeftBottom();
}

TVector2 TTarnUserInterface::InnerOrigin() const
{
    // Rectangles of children already contain the border offset through ParentRect(). Plain points
    // do not, so it is added here.
    return LocalToContainerTranslation() + TVector2(FBorder.TotalLeft(), FBorder.TotalBottom()) * UIScale();
}

TVector2 TTarnUserInterface::ContainerToLocalPosition(const TVector2& position, bool containerPositionScaled) const
{
    // With scale 2 and an inner origin of (100, 50), the pixel position (300, 150) becomes (100,
    // 50). LocalToContainerPosition() is the inverse.
    const TVector2 pixels = containerPositionScaled ? position : position * UIScale();
    return (pixels - InnerOrigin()) / UIScale();
}

TVector2 TTarnUserInterface::LocalToContainerPosition(const TVector2& position, bool containerPositionScaled) const
{
    const TVector2 pixels = position * UIScale() + InnerOrigin();
    return containerPositionScaled ? pixels : pixels / UIScale();
}

bool TTarnUserInterface::CapturesEventsAtPosition(const TVector2& position) const
{
    if (!FCapturesEvents)
        return false;

    const TFloatRectangle rect = RenderRect();
    if (rect.Contains(position))
        return true;
    // A control that covers the whole container also takes positions outside it. RenderRect()
    // leaves out the border, so a control with a border must cover the container with its inside.
    return ContainerSizeKnown() && rect.Left <= 0 && rect.Bottom <= 0 && rect.Right() >= ContainerWidth() &&
           rect.Top() >= ContainerHeight();
}

} // namespace tarn
