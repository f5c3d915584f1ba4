/*
 * Helps importers turn foreign texture names and ambient colours into X3D terms. A texture is
 * sought under its given path first and then under its bare file name, each time in the base
 * folder and its texture subfolders.
 */
#include "x3d/io/ImportUtils.h"

#include "base/Log.h"
#include "base/url/FindFiles.h"
#include "base/url/Uri.h"

namespace tarn {

namespace {

std::optional<std::string> SearchTextureFolders(const std::string& path, std::string_view name)
{
    for (const char* folder : {"", "textures/", "Textures/"})
        if (const auto found = SearchFileHard(path + folder, name))
            return folder + *found;
    // Tries the base folder first, and keeps the subfolder in the result so that it stays relative
    // to the base.
    return std::nullopt;
}

} // namespace

std::string FixRelativeUrl(std::string_view url)
{
    return SReplaceChars(url, '\\', '/');
}

std::optional<std::string> TrySearchTextureFile(std::string_view baseUrl, std::string_view textureName)
{
    const std::string path(ExtractUriPath(baseUrl));
    const std::string name = FixRelativeUrl(textureName);

    auto found = SearchTextureFolders(path, name);
    // With "maps/wood.png" not found, "wood.png" is tried.
    if (const size_t slash = name.rfind('/'); !found && slash != std::string::npos)
        found = SearchTextureFolders(path, name.substr(slash + 1));

    if (found && *found != name)
        WritelnWarning("Texture", "Exact texture URL \"{}\" not found, using instead \"{}\"", name, *found);
    return found;
}

std::string SearchTextureFile(std::string_view baseUrl, std::string_view textureName)
{
    return TrySearchTextureFile(baseUrl, textureName).value_or(FixRelativeUrl(textureName));
}

float AmbientIntensity(const TVector3& ambientColor, const TVector3& diffuseColor)
{
    float sum = 0;
    // A channel without diffuse adds nothing but still counts in the mean: ambient (0.2, 0.1, 0)
    // over diffuse (0.8, 0.5, 0) gives (0.25 + 0.2) / 3 = 0.15.
    for (int i = 0; i < 3; ++i)
        if (!IsZero(diffuseColor[i]))
            sum += ambientColor[i] / diffuseColor[i];
    return sum / 3;
}

float AmbientIntensity(const TVector4& ambientColor, const TVector4& diffuseColor)
{
    return AmbientIntensity(ambientColor.XYZ(), diffuseColor.XYZ());
}

} // namespace tarn
