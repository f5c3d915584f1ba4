/*
 * Tells the program about its build and its surroundings: platform names, compiler, system
 * version, its own path and the configuration directories. The directory functions build on one
 * another: a variable is read as a string, empty when unset, and one check keeps it if it is an
 * absolute path and takes a fallback if not. Nothing is cached, so a changed variable shows at the
 * next call.
 */
#include "base/os/Platform.h"

#include "base/Errors.h"
#include "base/text/Paths.h"
#include "base/text/Strings.h"

#include <sys/utsname.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace tarn {
namespace {

// In the order of TTarnPlatform, since both conversions cast between index and enumerator: index 2
// is cpIOS and "iOS".
constexpr std::string_view PlatformNames[] = {"Desktop", "Android", "iOS", "Nintendo Switch", "Web"};

std::string OperatingSystemVersion()
{
    utsname system{};
    return uname(&system) == 0 ? FormatDot("{} {}", system.sysname, system.release) : "unknown";
}

/// The XDG rules have a relative directory ignored.
std::string DirectoryOr(std::string_view directory, std::string fallback)
{
    return IsPathAbsolute(directory) ? InclPathDelim(directory) : std::move(fallback);
}

} // namespace

std::string_view PlatformToStr(TTarnPlatform platform)
{
    return PlatformNames[static_cast<size_t>(platform)];
}

TTarnPlatform StrToPlatform(std::string_view name)
{
    if (const std::optional<size_t> index = ArrayPosText(name, PlatformNames, TCase::Ignore))
        return static_cast<TTarnPlatform>(*index);
    throw EError("Invalid platform name \"{}\"", name);
}

std::string SCompilerDescription()
{
#ifdef __clang__
    return FormatDot("Clang (Compiler Version {}.{})", __clang_major__, __clang_minor__);
#else
    return FormatDot("GCC (Compiler Version {}.{})", __GNUC__, __GNUC_MINOR__);
#endif
}

std::string SPlatformDescription()
{
    return FormatDot("{}, OS Version: {} (code compiled for {}-bit architecture)", PlatformToStr(Platform),
                     OperatingSystemVersion(), sizeof(void*) * 8);
}

std::string GetEnvironmentVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ExeNameFromGetModule()
{
    std::error_code error;
    // If the link cannot be read, the name that the program was called by stands in.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? program_invocation_name : path.string();
}

std::string HomeDirectory()
{
    return DirectoryOr(GetEnvironmentVariable("HOME"), "");
}

std::string SystemConfigDirectory(bool global)
{
    // Only the first directory of the list counts: if it is relative, the default is taken even
    // when a later one is absolute.
    if (global)
        return DirectoryOr(SplitString(GetEnvironmentVariable("XDG_CONFIG_DIRS"), ':').front(), "/etc/xdg/");

    const std::string home = HomeDirectory();
    return DirectoryOr(GetEnvironmentVariable("XDG_CONFIG_HOME"), home.empty() ? "" : home + ".config/");
}

} // namespace tarn
