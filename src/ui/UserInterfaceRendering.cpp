/*
 * Draws a control and its children recursively. InternalRecursiveRender() fixes the control's
 * rectangle, decides whether it can be seen, and then draws the border and the contents, with
 * children between Render() and RenderOverChildren(). Handlers may destroy the control in the
 * middle of this, so each step after a call into one first checks an observer.
 */
#include "base/Guards.h"
#include "glbase/Primitives2D.h"
#include "glbase/RenderContext.h"
#include "ui/Container.h"

namespace tarn {

void TTarnUserInterface::InternalRecursiveRender(const TRectangle& viewportRect)
{
    if (!FExists)
        return;

    // A culled control has missed the pass before the frame.
    if (!FVisible) {
        CheckUIScaleChanged();
        CheckResize();
    }

    // Called to refresh the cache, since a pinned rectangle is returned without a check for being
    // outdated. Pinning it first could fix an old size for the whole drawing.
    FastRectWithoutAnchors();
    const TObserver<TTarnUserInterface> alive(this);
    // The earlier value is put back, not false, so that a nested drawing of the same control does
    // not unpin the outer one. A control destroyed while drawing is left untouched.
    const TScopeExit unpin = [&alive, wasPinned = std::exchange(FCachedRectPinned, true)] {
        if (alive)
            alive->FCachedRectPinned = wasPinned;
    };

    const TFloatRectangle rect = RenderRectWithBorder();
    // A culled control skips its whole subtree, even children that reach beyond its rectangle.
    FVisible = !FCulling || IsInVisibleArea(rect);
    if (FVisible) {
        RenderBorder(rect, viewportRect);
        RenderContents(viewportRect);
    }
}

bool TTarnUserInterface::IsInVisibleArea(const TFloatRectangle& rect) const
{
    TRectangle area = ContainerRect();
    if (const std::optional<TRectangle> scissor = RenderContext->FinalScissor())
        area = area * *scissor;
    return FloatRectangle(area).Collides(rect);
}

void TTarnUserInterface::RenderBorder(const TFloatRectangle& rect, const TRectangle& viewportRect) const
{
    if (FBorderColor.W == 0 || rect.IsEmpty())
        return;

    const float scale = UIScale();
    const float top = FBorder.TotalTop() * scale;
    const float bottom = FBorder.TotalBottom() * scale;
    // The side strips come from what is left between top and bottom, so a translucent colour is
    // not blended twice in the corners. For 100 x 60 with a border of 5, the sides are 5 x 50.
    const TFloatRectangle middle = rect.RemoveTop(top).RemoveBottom(bottom);

    TTarnContainer::RenderControlPrepare(viewportRect);
    for (const TFloatRectangle& strip :
         {rect.TopPart(top), rect.BottomPart(bottom), middle.RightPart(FBorder.TotalRight() * scale),
          middle.LeftPart(FBorder.TotalLeft() * scale)})
        if (strip.Width > 0 && strip.Height > 0)
            DrawRectangle(strip, FBorderColor);
}

void TTarnUserInterface::RenderContents(const TRectangle& viewportRect)
{
    TScissor scissor;
    if (FClipChildren) {
        scissor.Rect = ScreenRect();
        scissor.SetEnabled(true);
    }

    const TObserver<TTarnUserInterface> alive(this);
    if (FGLInitialized) {
        TTarnContainer::RenderControlPrepare(viewportRect);
        Render();
    }
    if (alive && FGLInitialized && OnRender) {
        TTarnContainer::RenderControlPrepare(viewportRect);
        // The copy keeps the handler valid while it runs, even if it replaces OnRender or destroys
        // the control.
        const TUiNotifyEvent handler = OnRender;
        handler(*this);
    }
    if (alive)
        InternalRenderLoop(viewportRect);
    if (alive && FGLInitialized) {
        TTarnContainer::RenderControlPrepare(viewportRect);
        RenderOverChildren();
    }
}

void TTarnUserInterface::InternalRenderLoop(const TRectangle& viewportRect)
{
    const TObserver<TTarnUserInterface> alive(this);
    // Later children are drawn over earlier ones. The count is read again each time because
    // drawing may change the list.
    for (size_t i = 0; alive && i < ControlsCount(); ++i)
        Controls(i).InternalRecursiveRender(viewportRect);
}

} // namespace tarn
