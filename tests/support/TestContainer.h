#pragma once

#include "glbase/Register.h"
#include "images/Register.h"
#include "support/OpenGL.h"
#include "ui/Container.h"
#include "ui/Register.h"

namespace tarn {

/// A container that is given its events by the test, on a clock of the test's. It has no OpenGL, so it cannot draw.
/// While it lives it is the main container.
class TInputContainer : public TTarnContainer {
public:
    explicit TInputContainer(int width = 400, int height = 300) : FWidth(width), FHeight(height)
    {
        RegisterImages();
        RegisterGLBase();
        RegisterUI();
        OnMainContainer = [this] { return this; };
        // The first update of a container sees no time pass.
        EventUpdate(FNow);
    }

    ~TInputContainer() override
    {
        ReleaseControls();
        OnMainContainer = nullptr;
    }

    int PixelsWidth() const override { return FWidth; }
    int PixelsHeight() const override { return FHeight; }
    bool Focused() const override { return HasKeyboard; }
    void Invalidate() override { ++Invalidations; }
    void SetInternalCursor(TMouseCursor cursor) override { ShownCursor = cursor; }

    /// Makes a control, owned by the container, in front of the others.
    template <class T = TTarnUserInterface, class... TArgs>
    T& Add(TArgs&&... args)
    {
        T& control = Create<T>(std::forward<TArgs>(args)...);
        Controls().InsertFront(control);
        return control;
    }

    void SetScale(float scale)
    {
        SetUIExplicitScale(scale);
        SetUIScaling(TUIScaling::usExplicitScale);
    }

    virtual void Resize(int width, int height)
    {
        FWidth = width;
        FHeight = height;
        EventResize();
    }

    /// One update, that many seconds after the last.
    void Tick(double seconds = 0.01)
    {
        FNow.Value += static_cast<uint64_t>(seconds * TimerFrequency + 0.5);
        EventUpdate(FNow);
    }

    void MoveMouse(const TVector2& position)
    {
        EventMotion(InputMotion(MousePosition(), position, MousePressed()));
        FlushCollectedMotion();
    }

    bool PressMouse(const TVector2& position, TTarnMouseButton button = TTarnMouseButton::buttonLeft)
    {
        return EventPress(InputMouseButton(position, button, 0, Pressed().Modifiers()));
    }

    bool ReleaseMouse(const TVector2& position, TTarnMouseButton button = TTarnMouseButton::buttonLeft)
    {
        return EventRelease(InputMouseButton(position, button, 0, Pressed().Modifiers()));
    }

    void Click(const TVector2& position)
    {
        MoveMouse(position);
        PressMouse(position);
        ReleaseMouse(position);
    }

    bool TurnWheel(float scroll) { return EventPress(InputMouseWheel(MousePosition(), scroll, true)); }

    bool PressKey(TKey key, std::string keyString = {})
    {
        Pressed().KeyDown(key, keyString);
        return EventPress(InputKey(MousePosition(), key, std::move(keyString), Pressed().Modifiers()));
    }

    bool ReleaseKey(TKey key)
    {
        std::string keyString = Pressed().KeyUp(key);
        return EventRelease(InputKey(MousePosition(), key, std::move(keyString), Pressed().Modifiers()));
    }

    /// Presses and releases; tells whether the press was handled.
    bool TypeKey(TKey key, std::string keyString = {})
    {
        const bool handled = PressKey(key, std::move(keyString));
        ReleaseKey(key);
        return handled;
    }

    bool HasKeyboard = true;
    int Invalidations = 0;
    TMouseCursor ShownCursor = TMouseCursor::mcDefault;

private:
    int FWidth;
    int FHeight;
    TTimerResult FNow{TimerFrequency};
};

/// The same with an off-screen surface, which has a stencil buffer. After DrawFrame, see ReadPixel and CountPixels.
/// Closing it fails the test if an OpenGL error is pending.
class TTestContainer : public TInputContainer {
public:
    explicit TTestContainer(int width = 400, int height = 300,
                            TGLRequestCapabilities capabilities = TGLRequestCapabilities::rcAutomatic)
        : TInputContainer(width, height), FSurface(width, height)
    {
        TGLFeatures::SetRequestCapabilities(capabilities);
        FSurface.Initialize({.AlphaBits = 8});
        FSurface.MakeCurrent();
        RenderContext = &Context();
        GLInformationInitialize();
        ApplicationProperties().GLContextEarlyOpen();
        EventOpen(1);
    }

    ~TTestContainer() override
    {
        ReleaseControls();
        EventClose(1);
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
        TGLFeatures::SetRequestCapabilities(TGLRequestCapabilities::rcAutomatic);
    }

    void Resize(int width, int height) override
    {
        FSurface.Resize(width, height);
        TInputContainer::Resize(width, height);
    }

    void DrawFrame()
    {
        EventBeforeRender();
        EventRender();
    }

private:
    TOffscreenContext FSurface;
};

} // namespace tarn
