/*
 * Finds zlib and libpng at run time, decides once whether they can be used, and gives the PNG
 * codec access to the libpng functions. Zlib is probed first, and libpng only if that succeeds.
 * The answers stay in function-local statics, so the first caller triggers the probing and its log
 * lines, and later callers just read the result. PngApi raises when the libraries are unusable,
 * while WarningNoLibPng only logs.
 */
#include "images/codecs/PngLibrary.h"

#include "base/Log.h"
#include "images/codecs/Png.h"

#include <zlib.h>

#include <utility>

namespace tarn {
namespace {

struct TZLibApi : TLibraryApi {
    static constexpr const char* FileNames[] = {"libz.so.1"};

    TARN_LIBRARY_FUNCTION(zlibVersion);
};

std::string VersionText(uint32_t number)
{
    // For example, 10639 gives 1, then 639 / 100 = 6, then 39: "1.6.39".
    return FormatDot("{}.{}.{}", number / 10000, number % 10000 / 100, number % 100);
}

bool DetectZLib()
{
    const TZLibApi* api = LibraryApi<TZLibApi>();
    if (api)
        WritelnLog("", "ZLib detected (version {}).", api->zlibVersion());
    return api != nullptr;
}

bool DetectLibpng()
{
    const TPngApi* api = LibraryApi<TPngApi>();
    if (!api)
        return false;

    const uint32_t version = api->png_access_version_number();
    // Only the major number counts: 10639 / 10000 is 1 and passes, while 20000 gives 2 and is
    // refused.
    if (version / 10000 != 1) {
        WritelnWarning("", "LibPng dynamic library exists, but has incompatible version: {}", VersionText(version));
        return false;
    }
    WritelnLog("", "LibPng detected (version {}).", VersionText(version));
    return true;
}

} // namespace

bool TarnZLibInitialized()
{
    // A failure is remembered too, so a library installed while the program runs is not noticed
    // until a restart.
    static const bool initialized = DetectZLib();
    return initialized;
}

bool TarnPngInitialized()
{
    static const bool initialized = TarnZLibInitialized() && DetectLibpng();
    return initialized;
}

const TPngApi& PngApi()
{
    if (!TarnPngInitialized())
        throw ELibPngNotAvailable(
            "LibPng (or it's dependency, ZLib) is not available, or has incorrect version. Make sure that the dynamic "
            "libraries for LibPng and ZLib are installed (or placed alongside the exe file on Windows).");
    // The pointer can be followed without a test because detection succeeds only after the same
    // lookup returned a non-null table.
    return *LibraryApi<TPngApi>();
}

std::string CurrentLibpngVersion()
{
    return VersionText(PngApi().png_access_version_number());
}

void WarningNoLibPng()
{
    static TSaidOnce said;
    if (!said.First())
        return;

    constexpr std::string_view Advice =
        "  Make sure you have copied the required DLL files alongside the EXE file, with the correct CPU architecture "
        "(32-bit vs 64-bit).\n"
        "  We advise to build your applications using Tarn Game Engine editor or (command-line) build tool, that will "
        "automatically place the required DLL files.";

    if (!TarnZLibInitialized())
        WritelnLog("",
                   "Initializing dynamic Zlib library failed.\n"
                   "  Note that it may also cause failures to initialize libraries that require Zlib, like LibPng.\n{}",
                   Advice);
    // Written in both cases, since missing zlib also rules out libpng.
    WritelnLog("", "Initializing dynamic LibPng library failed.\n  Loading PNG will use a slower approach.\n{}",
               Advice);
}

} // namespace tarn
