#pragma once

#include "window/backend/WindowBackend.h"

#include <QMainWindow>
#include <QOpenGLContext>

namespace tarn {

class TQtInputArea;

/// A frame with a menu bar, around an OpenGL surface.
class TQtWindow final : public TNativeWindow, private QObject {
public:
    TQtWindow(const TNativeWindowSettings& settings, TNativeWindowHost& host);
    ~TQtWindow() override;

    std::optional<TGLContextRequirements> GrantedFormat() const override;
    void Show() override;
    void MakeCurrent() override;
    void SwapBuffers() override;

    TPixelSize Size() const override;
    float Dpi() const override;
    void SetFullScreen(bool fullScreen) override;
    void SetCaption(const std::string& caption) override;
    void SetMenu(const std::vector<TNativeMenuEntry>& entries) override;

    void SetCursor(TMouseCursor cursor) override;
    std::optional<TPixelPosition> PointerPosition() const override;
    void SetPointerPosition(TPixelPosition position) override;
    void SetPointerGrabbed(bool grabbed) override;

    std::optional<std::string> FileDialog(const TNativeFileDialog& request) override;
    std::optional<TNativeColor> ColorDialog(TNativeColor initial) override;

    /// What each window's input learns only once Qt has handled the events that came, such as the keys that an input
    /// method took.
    static void EventsHandled();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void CreateSurface();
    void CreateContext();
    void PlaceFrame();
    void LimitSize(bool fullScreen);
    QSize ToUnits(TPixelSize size) const;

    /// The oldest first.
    static inline std::vector<TQtWindow*> FWindows;

    TNativeWindowSettings FSettings;
    TNativeWindowHost& FHost;
    QMainWindow FFrame;
    /// Owned by the frame.
    TQtInputArea* FArea = nullptr;
    QWindow* FSurface = nullptr;
    QOpenGLContext FContext;
    bool FInDialog = false;
    /// Where the frame was before it covered the screen, when no window manager keeps that.
    QRect FNormalGeometry;
};

} // namespace tarn
