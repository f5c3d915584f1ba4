/*
 * Makes the data directory of a project, named by its directory or its manifest, the one the
 * application uses.
 */
#include "viewer/Project.h"

#include "base/Log.h"
#include "base/Parameters.h"
#include "base/url/DataDirectories.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"

namespace tarn {

void SetProject(std::string_view directoryOrManifest)
{
    constexpr std::string_view ManifestName = "TarnEngineManifest.xml";

    std::string manifest = AbsoluteUri(directoryOrManifest);
    // A directory gets a slash and the manifest's name, so "game" and
    // "game/TarnEngineManifest.xml" lead to the same URI.
    if (ExtractUriName(manifest) != ManifestName)
        manifest = UriIncludeSlash(manifest).append(ManifestName);
    // Checked before the override is set, so a refused argument leaves the former data directory
    // in place.
    if (!UriFileExists(manifest))
        throw EInvalidParams("Invalid --project argument: Tarn Game Engine project not recognized in this directory, "
                             "\"{}\" does not exist",
                             UrlInMessage(manifest));

    ApplicationDataOverride = std::string(ExtractUriPath(manifest)) + "data/";

    // An unknown answer gives no warning, since it does not show the directory to be absent. After
    // a warning the override still holds.
    const TUriExists data = UriExists(UriExcludeSlash(ApplicationDataOverride));
    if (data != TUriExists::ueDirectory && data != TUriExists::ueUnknown)
        WritelnWarning("",
                       "Tarn Game Engine project found, but \"data\" subdirectory does not exist (\"{}\"). "
                       "Effectively, nothing will resolve to \"tarn-data:/\" protocol.",
                       UrlInMessage(ApplicationDataOverride));
}

} // namespace tarn
