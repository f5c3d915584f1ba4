/*
 * Lines up children in a row or a column and can take its own size from them. Packing is lazy:
 * changes only mark it as outdated, and it is redone when the preferred size is asked for or
 * before rendering. The base class keeps the resulting size and guards against re-entry, while the
 * derived groups set the anchors and add up the extents. Distances stay in units until
 * PreferredSize scales them.
 */
#include "ui/controls/PackedGroup.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "math/persistent/ValueProperties.h"
#include "ui/Theme.h"

namespace tarn {
namespace {

using enum THorizontalPosition;
using enum TVerticalPosition;

/// These put a child at that distance inside one side of its parent; the middle has no inside.
void AnchorInside(TTarnUserInterface& child, THorizontalPosition side, float distance)
{
    // Offsets grow to the right and upwards, so a distance of 10 inside the right side is the
    // offset -10.
    child.Anchor(side, side == hpLeft ? distance : side == hpRight ? -distance : 0);
}

void AnchorInside(TTarnUserInterface& child, TVerticalPosition side, float distance)
{
    child.Anchor(side, side == vpBottom ? distance : side == vpTop ? -distance : 0);
}

} // namespace

const TComponentClass& TTarnPackedGroup::StaticClass()
{
    using T = TTarnPackedGroup;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::Frame, &T::SetFrame>("Frame").WithDefault(false),
        Property<&T::Padding, &T::SetPadding>("Padding").WithDefault(0).Basic().Layout(),
        Property<&T::Spacing, &T::SetSpacing>("Spacing").WithDefault(0).Basic().Layout(),
        Property<&T::AutoSizeWidth, &T::SetAutoSizeWidth>("AutoSizeWidth").WithDefault(true).Layout(),
        Property<&T::AutoSizeHeight, &T::SetAutoSizeHeight>("AutoSizeHeight").WithDefault(true).Layout(),
        ColorProperty<&T::FrameColor, &T::SetFrameColor>("FrameColorPersistent", White),
    });
    return description;
}

void TTarnPackedGroup::PackChildren()
{
    // Measuring a child can lead back to the group's own size, and so to this method. FPacking
    // ends that circle, and the inner call works with the previous FInsideSize.
    if (FPackingValid || FPacking)
        return;

    const TScopedValue packing(FPacking, true);
    // A child that is sized by the group has asked for the group's size meanwhile, and got the old one.
    if (const TVector2 size = DoPackChildren(); std::exchange(FInsideSize, size) != size)
        InternalForgetRectangles();
    // Set last, because anchoring the children may report changes through VisibleChange, which
    // would clear it again. If packing throws, the flag stays false and the next call tries anew.
    FPackingValid = true;
}

void TTarnPackedGroup::VisibleChange(TTarnUserInterfaceChanges changes, bool changeInitiatedByChildren)
{
    // A change that concerns only the look, such as chRender, keeps the packing.
    if (changes.Intersects({chRectangle, chChildren, chChildrenExists}))
        FPackingValid = false;
    TTarnUserInterface::VisibleChange(changes, changeInitiatedByChildren);
}

void TTarnPackedGroup::BeforeRender()
{
    TTarnUserInterface::BeforeRender();
    // Needed although PreferredSize packs too: with both automatic sizes off it returns early, and
    // ChangePacking only clears the flag.
    PackChildren();
}

void TTarnPackedGroup::PreferredSize(float& width, float& height)
{
    TTarnUserInterface::PreferredSize(width, height);
    if (!FAutoSizeWidth && !FAutoSizeHeight)
        return;

    PackChildren();
    // FInsideSize is in units: 95 at scale 2 gives a width of 190. A direction without automatic
    // size keeps what the base class answered.
    if (FAutoSizeWidth)
        width = FInsideSize.X * UIScale();
    if (FAutoSizeHeight)
        height = FInsideSize.Y * UIScale();
}

void TTarnPackedGroup::Render()
{
    TTarnUserInterface::Render();
    if (FFrame)
        Theme().Draw(RenderRect(), TThemeImage::tiGroup, UIScale(), FFrameColor);
}

TEditorResize TTarnPackedGroup::EditorAllowResize() const
{
    TEditorResize resize = TTarnUserInterface::EditorAllowResize();
    if (FAutoSizeWidth)
        resize.Forbid(true, false, "Turn off \"TTarnPackedGroup.AutoSizeWidth\" to change width.");
    if (FAutoSizeHeight)
        resize.Forbid(false, true, "Turn off \"TTarnPackedGroup.AutoSizeHeight\" to change height.");
    return resize;
}

void TTarnPackedGroup::Loaded()
{
    TTarnUserInterface::Loaded();
    // Checked on loading, so setting a frame from code later gives no warning.
    if (FFrame || FFrameColor != White)
        WritelnWarning("TTarn(Vertical|Horizontal)Group.Frame and FrameColor are deprecated. Instead: Use "
                       "TTarnUserInterface.Border, or place the control under a component like TTarnRectangleControl "
                       "or TTarnImageControl that defines a background.");
}

const TComponentClass& TTarnHorizontalGroup::StaticClass()
{
    using T = TTarnHorizontalGroup;
    static const auto description = DescribeComponent<T, TTarnPackedGroup>({
        Property<&T::Alignment, &T::SetAlignment>("Alignment").WithDefault(vpMiddle).Basic().Layout(),
        Property<&T::LeftToRight, &T::SetLeftToRight>("LeftToRight").WithDefault(true),
    });
    return description;
}

TVector2 TTarnHorizontalGroup::DoPackChildren()
{
    // The distance of the next child from the starting side. With padding 10 and spacing 5,
    // children 30 and 40 wide are put at 10 and 45, and x ends at 90.
    float x = Padding();
    float tallest = 0;
    for (TTarnUserInterface* child : Controls()) {
        // A child that does not exist takes neither room nor spacing, so the others close up; its
        // anchors are left as they were.
        if (!child->Exists())
            continue;
        // From right to left, x is measured from the right edge, so the first child in the list is
        // the rightmost.
        AnchorInside(*child, FLeftToRight ? hpLeft : hpRight, x);
        AnchorInside(*child, FAlignment, Padding());
        x += child->EffectiveWidth() + Spacing();
        tallest = std::max(tallest, child->EffectiveHeight());
    }
    // The loop adds a spacing after the last child too, which is taken off here: 90 - 5 + 10 = 95,
    // that is 10 + 30 + 5 + 40 + 10.
    return {x - Spacing() + Padding(), tallest + 2 * Padding()};
}

const TComponentClass& TTarnVerticalGroup::StaticClass()
{
    using T = TTarnVerticalGroup;
    static const auto description = DescribeComponent<T, TTarnPackedGroup>({
        Property<&T::Alignment, &T::SetAlignment>("Alignment").WithDefault(hpLeft).Basic().Layout(),
        Property<&T::TopToBottom, &T::SetTopToBottom>("TopToBottom").WithDefault(true),
    });
    return description;
}

TVector2 TTarnVerticalGroup::DoPackChildren()
{
    // Measured down from the top, or up from the bottom when TopToBottom is off. After a child 30
    // high, with padding 10 and spacing 5, the next is at 45, which becomes the offset -45 from
    // the top.
    float y = Padding();
    float widest = 0;
    for (TTarnUserInterface* child : Controls()) {
        if (!child->Exists())
            continue;
        // The padding keeps the child off the side it is aligned to; for the middle, AnchorInside
        // ignores it.
        AnchorInside(*child, FAlignment, Padding());
        AnchorInside(*child, FTopToBottom ? vpTop : vpBottom, y);
        y += child->EffectiveHeight() + Spacing();
        widest = std::max(widest, child->EffectiveWidth());
    }
    // The widest child settles the width, with padding on both sides, and the spacing after the
    // last child is taken off the height.
    return {widest + 2 * Padding(), y - Spacing() + Padding()};
}

} // namespace tarn
