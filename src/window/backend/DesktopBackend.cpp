/*
 * Loads the desktop module on first use and keeps it, with the back end it creates, in one shared
 * object.
 */
#include "window/backend/DesktopBackend.h"

#include "base/ApplicationProperties.h"
#include "base/os/DynamicLibrary.h"
#include "window/backend/WindowBackend.h"

#include <filesystem>

namespace tarn {
namespace {

struct TDesktopModule {
    std::unique_ptr<TDynLib> Library;
    std::unique_ptr<TWindowBackend> Backend;
};

std::unique_ptr<TDynLib> LoadModule()
{
    // Beside the program in the build tree, in a library folder once installed.
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::filesystem::path path = folder / TARN_DESKTOP_MODULE;
    if (!std::filesystem::exists(path))
        path = (folder / TARN_INSTALLED_DESKTOP_MODULE).lexically_normal();
    try {
        return TDynLib::Load(path, true);
    } catch (const EDynLibError& error) {
        throw EShortErrorMessage("Cannot open a window: {}", error.Message());
    }
}

} // namespace

TWindowBackend& DesktopBackend()
{
    auto& desktop = Immortal<TDesktopModule>();
    // The two steps are checked apart, so if the back end cannot be created, the next call tries
    // again with the module already loaded.
    if (!desktop.Library)
        desktop.Library = LoadModule();

    if (!desktop.Backend) {
        void* create = desktop.Library->Symbol("TarnCreateDesktopBackend");
        // decltype only takes the function's type from its declaration, so the program needs no
        // link to the module.
        desktop.Backend.reset(reinterpret_cast<decltype(&TarnCreateDesktopBackend)>(create)(ApplicationName().c_str()));
    }
    return *desktop.Backend;
}

} // namespace tarn
