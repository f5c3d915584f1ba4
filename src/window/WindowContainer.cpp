/*
 * Answers the container's questions about size, focus and OpenGL state by asking the window, and
 * passes requests for a redraw, a cursor or a pointer position back to it. No copy of the window's
 * state is kept here, so the two cannot disagree. The container holds the window by reference, so
 * the window has to outlive it.
 */
#include "window/WindowContainer.h"

#include "glbase/framebuffer/SaveScreen.h"
#include "images/Image.h"
#include "window/Window.h"

namespace tarn {

/// Also grabs the pointer, so that a quick move cannot take it out of the window.
class TWindowContainer::TPointerLock final : public TTarnDesktopPointerLock {
public:
    explicit TPointerLock(TWindowContainer& container) : TTarnDesktopPointerLock(container), FWindow(container.FWindow)
    {}

private:
    void ActiveChanged() override
    {
        TTarnDesktopPointerLock::ActiveChanged();
        FWindow.UpdatePointerGrab();
    }

    TTarnWindow& FWindow;
};

int TWindowContainer::PixelsWidth() const
{
    return FWindow.Width();
}

int TWindowContainer::PixelsHeight() const
{
    return FWindow.Height();
}

TRectangle TWindowContainer::PixelsRect() const
{
    return FWindow.Rect();
}

bool TWindowContainer::GLInitialized() const
{
    return FWindow.GLInitialized();
}

bool TWindowContainer::Focused() const
{
    return FWindow.Focused();
}

void TWindowContainer::Invalidate()
{
    FWindow.Invalidate();
}

void TWindowContainer::SetInternalCursor(TMouseCursor cursor)
{
    FWindow.SetCursor(cursor);
}

std::unique_ptr<TRGBImage> TWindowContainer::SaveScreen(const TRectangle& rect)
{
    // A closed window is refused before anything is drawn. The context must be current before the
    // controls draw, and no swap comes between drawing the frame and reading it.
    FWindow.RequireOpenToSaveScreen();
    FWindow.MakeCurrent();
    EventBeforeRender();
    EventRender();
    return SaveScreen_NoFlush(rect, FWindow.SaveScreenBuffer());
}

void TWindowContainer::SystemSetMousePosition(const TVector2& position)
{
    // With no native window the request is dropped.
    if (FWindow.FNative)
        FWindow.FNative->SetPointerPosition(FWindow.TarnToLeftTopInt(position));
}

std::unique_ptr<TTarnAbstractPointerLock> TWindowContainer::CreatePointerLock()
{
    return std::make_unique<TPointerLock>(*this);
}

} // namespace tarn
