#pragma once

#include <string>
#include <string_view>

namespace tarn {

class TX3DNode;

enum class TUrlProcessing {
    suNone,
    /// Only "tarn-data:" URLs, which no other program understands.
    suChangeTarnDataToRelative,
    suChangeAllPathsToRelative,
    /// As data URIs.
    suEmbedResources,
    /// Those of "scene.x3d" go to "scene_resources" beside it.
    suCopyResourcesToSubdirectory,
};

/// Rewrites the URLs of a graph that is about to be saved to `targetBaseUrl`, and makes that its base URL. Throws when
/// a resource cannot be read or copied; the nodes done by then keep their new URLs.
void ProcessUrls(TX3DNode& root, std::string_view targetBaseUrl, TUrlProcessing processing);

/// The path to `target` from the directory of the file `base`. Where there is none it warns and gives `target`.
std::string ExtractRelativePathCheck(std::string_view base, std::string_view target);

} // namespace tarn
