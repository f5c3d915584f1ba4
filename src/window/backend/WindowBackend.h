#pragma once

#include "glbase/context/ContextRequirements.h"
#include "window/backend/WindowEvents.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// All that windows need of a platform. A back end may be a module that is loaded at run time and shares no code with
// the program, so everything here is plain data or a virtual function.

namespace tarn {

/// A picture of one entry of a menu.
struct TNativeMenuEntry {
    enum class TKind { Separator, Submenu, Item, CheckItem, RadioItem };

    /// The same for as long as the entry lives.
    uint64_t Id = 0;
    TKind Kind = TKind::Item;
    /// "&" stands before the mnemonic, "&&" for an ampersand, and a tab before the name of the shortcut.
    std::string Text;
    bool Enabled = true;
    bool Checked = false;
    std::vector<TNativeMenuEntry> Entries;
};

struct TNativeFileFilter {
    std::string Name;
    std::vector<std::string> Patterns;
};

struct TNativeFileDialog {
    std::string Title;
    bool Open = true;
    /// Absolute.
    std::string Folder;
    std::string Name;
    /// Without the dot. Added to a name that has no extension.
    std::string DefaultExtension;
    std::vector<TNativeFileFilter> Filters;
    size_t FilterIndex = 0;
};

using TNativeColor = std::array<uint8_t, 3>;

struct TNativeWindowSettings {
    std::string Caption;
    /// Of the drawing area, while the window is not in full screen.
    TPixelPosition Position;
    TPixelSize Size;
    TPixelSize MinSize;
    TPixelSize MaxSize;
    bool Resizable = true;
    bool FullScreen = false;
    bool Visible = true;
    /// None for a window without a menu bar.
    std::optional<std::vector<TNativeMenuEntry>> Menu;

    TGLContextRequirements Requirements;
    bool CoreProfile = false;
    bool DebugContext = false;
};

/// The window, as its back end sees it. These are called from inside the platform's code, so they never raise.
class TNativeWindowHost {
public:
    /// Queues the event for the application's loop.
    virtual void Post(TWindowEvent event) noexcept = 0;
    /// Draws a frame at once: for while a dialog keeps the loop waiting.
    virtual void RenderNow() noexcept = 0;
    /// Where an input method is to show what is being composed.
    virtual TPixelPosition InputMethodPosition() noexcept = 0;

protected:
    ~TNativeWindowHost() = default;
};

/// A window of the platform with its OpenGL context. What a platform does not have does nothing.
class TNativeWindow {
public:
    virtual ~TNativeWindow() = default;

    /// What the context has, from a platform that may grant less than it was asked for.
    virtual std::optional<TGLContextRequirements> GrantedFormat() const { return {}; }
    /// Returns when the window can be drawn to.
    virtual void Show() {}

    virtual void MakeCurrent() = 0;
    virtual void SwapBuffers() = 0;

    virtual TPixelSize Size() const = 0;
    virtual float Dpi() const = 0;
    /// Keeps the context. The new size arrives as an event.
    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual void SetCaption(const std::string&) {}
    virtual void SetMenu(const std::vector<TNativeMenuEntry>&) {}

    virtual void SetCursor(TMouseCursor) {}
    virtual std::optional<TPixelPosition> PointerPosition() const { return {}; }
    virtual void SetPointerPosition(TPixelPosition) {}
    /// While it is grabbed, the window gets the pointer's events wherever the pointer is.
    virtual void SetPointerGrabbed(bool) {}

    /// These give nothing when the user cancels.
    virtual std::optional<std::string> FileDialog(const TNativeFileDialog&) { return {}; }
    virtual std::optional<TNativeColor> ColorDialog(TNativeColor) { return {}; }
};

class TWindowBackend {
public:
    virtual ~TWindowBackend() = default;

    virtual std::string_view Name() const = 0;
    virtual TPixelSize ScreenSize() const = 0;

    /// The window is not shown yet. Its context shares objects with the back end's others. Raises
    /// EGLContextNotPossible.
    virtual std::unique_ptr<TNativeWindow> CreateWindow(const TNativeWindowSettings& settings,
                                                        TNativeWindowHost& host) = 0;

    /// Posts to the windows what has happened. With `wait`, it first sleeps until something does.
    virtual void CollectEvents(bool wait) = 0;

    virtual std::string ClipboardText() { return {}; }
    virtual void SetClipboardText(const std::string&) {}

    /// The picture of all the program's windows: RGBA, four bytes to a pixel, the rows from the bottom up.
    virtual void SetIcon(uint32_t /*width*/, uint32_t /*height*/, std::span<const uint8_t> /*pixels*/) {}
};

/// The one function that the desktop module exports. Raises EShortErrorMessage when there is no display.
extern "C" TWindowBackend* TarnCreateDesktopBackend(const char* programName);

} // namespace tarn
