/*
 * Provides two sources of scroll numbers for the shared scrolling code in TTarnScrollViewCustom.
 * TTarnScrollView keeps no position itself: scrolling moves its area, and Scroll reads the area's
 * translation back. TTarnScrollViewManual stores position and sizes as plain numbers and reports
 * changes through OnChange.
 */
#include "ui/controls/ScrollView.h"

#include "ui/controls/ControlHelpers.h"

namespace tarn {

using enum TVerticalPosition;

const TComponentClass& TTarnScrollArea::StaticClass()
{
    using T = TTarnScrollArea;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::AutoSizeToChildren, &T::SetAutoSizeToChildren>("AutoSizeToChildren").WithDefault(true).Layout(),
        Property<&T::VerticalAnchorSelf, &T::SetVerticalAnchorSelf>("VerticalAnchorSelf")
            .WithDefault(vpTop)
            .NotStored()
            .Layout(),
        Property<&T::VerticalAnchorParent, &T::SetVerticalAnchorParent>("VerticalAnchorParent")
            .WithDefault(vpTop)
            .NotStored()
            .Layout(),
    });
    return description;
}

TTarnScrollArea::TTarnScrollArea(const TTarnScrollView& view)
{
    // This passes only while the view's constructor runs, because FScrollArea is assigned after
    // CreateSubComponent has returned.
    if (view.FScrollArea)
        throw EError(
            "TTarnScrollArea can only be created as a subcomponent of TTarnScrollView, do not create it yourself");

    SetAutoSizeToChildren(true);
    Anchor(vpTop);
}

const TComponentClass& TTarnScrollView::StaticClass()
{
    using T = TTarnScrollView;
    static const auto description = DescribeComponent<T, TTarnScrollViewCustom>({
        Property<&T::ClipChildren, &T::SetClipChildren>("ClipChildren").WithDefault(true),
        SubComponentProperty<&T::ScrollArea>("ScrollArea"),
    });
    return description;
}

TTarnScrollView::TTarnScrollView()
{
    FScrollArea = &CreateSubComponent<TTarnScrollArea>("ScrollArea", *this);
    InsertFront(*FScrollArea);
    SetClipChildren(true);
}

void TTarnScrollView::SetScroll(float value)
{
    // With content 500 high and a page of 200, ScrollMax is 300, so a value of 350 anchors the
    // area at 300.
    FScrollArea->Anchor(vpTop, ClampScroll(value));
}

const TComponentClass& TTarnScrollViewManual::StaticClass()
{
    using T = TTarnScrollViewManual;
    static const auto description = DescribeComponent<T, TTarnScrollViewCustom>({
        Property<&T::PageSize, &T::SetPageSize>("PageSize").WithDefault(1),
        Property<&T::CompleteSize, &T::SetCompleteSize>("CompleteSize").WithDefault(10),
    });
    return description;
}

void TTarnScrollViewManual::SetScroll(float value)
{
    // A design gives the position ahead of the sizes that bound it.
    if (Change(FScroll, IsLoading() ? value : ClampScroll(value), chRender))
        DoScrollChange();
}

void TTarnScrollViewManual::SetPageSize(float value)
{
    // Setting the same position again fits it to the new range: at 9 of 10, a page grown from 1 to
    // 4 lowers ScrollMax to 6, and OnChange reports the move to 6.
    if (Change(FPageSize, value, chRender))
        SetScroll(FScroll);
}

void TTarnScrollViewManual::SetCompleteSize(float value)
{
    if (Change(FCompleteSize, value, chRender))
        SetScroll(FScroll);
}

void TTarnScrollViewManual::Loaded()
{
    TTarnScrollViewCustom::Loaded();
    // Makes up for the clamping that SetScroll leaves out while loading. The direct assignment
    // does not call OnChange.
    FScroll = ClampScroll(FScroll);
}

void TTarnScrollViewManual::DoScrollChange()
{
    CallHandler(OnChange, *this);
}

} // namespace tarn
