/*
 * Plugs the clipboard, the game controllers and the 3D mouse of this layer into the hooks of the
 * layers below, once in a process.
 */
#include "window/Register.h"

#include "base/ApplicationProperties.h"
#include "ui/text/Clipboard.h"
#include "window/Application.h"
#include "window/backend/WindowBackend.h"
#include "window/devices/SdlControllers.h"
#include "window/devices/SpaceNavigator.h"

namespace tarn {
namespace {

class TSystemClipboard final : public TTarnClipboard {
public:
    // Looks up the back end at each call, since opening a window may replace the one in use at
    // registration.
    std::string GetAsText() override { return Application().Backend().ClipboardText(); }
    void SetAsText(const std::string& text) override { Application().Backend().SetClipboardText(text); }
};

} // namespace

void RegisterWindow()
{
    static bool registered = false;
    // A repeated call returns here, so it does not undo a FileAccessSafe that the program has set
    // since.
    if (std::exchange(registered, true))
        return;

    ApplicationProperties().FileAccessSafe = false;

    RegisterClipboard(std::make_unique<TSystemClipboard>());
    Controllers().SetBackend(CreateSdlControllers());
    OnCreateMouse3d = [](std::string_view name) {
        // Made on the first call, with that call's name; later calls get copies of it, whatever
        // name they pass.
        static const TSpaceNavigator first(name);
        return std::make_unique<TSpaceNavigator>(first);
    };
}

} // namespace tarn
