/*
 * Turns tarn-data and tarn-config URLs into real ones. An override, when set, is put in front of
 * the path; otherwise the data comes from a place detected near the executable, and the
 * configuration from the user's directory. Detection accepts a data directory or, failing that, a
 * packed archive, which it registers under a protocol of its own so that either can serve as a URL
 * prefix.
 */
#include "base/url/DataDirectories.h"

#include "base/ApplicationProperties.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "base/os/Files.h"
#include "base/text/Paths.h"
#include "base/url/Uri.h"
#include "base/url/UrlReading.h"
#include "base/zip/Zip.h"

namespace tarn {

std::string ApplicationDataOverride;
std::string ApplicationConfigOverride;

namespace {

constexpr std::string_view ConfigRoot = "tarn-config:/";
constexpr std::string_view PackedDataProtocol = "tarn-internal-data-packed";

struct TPackedData : TTarnZip {};

std::optional<std::string> OpenDataPacked(std::string_view directory)
{
    const std::string fileName = CombinePaths(directory, ApplicationName() + "_data.zip");
    if (!RegularFileExists(fileName))
        return std::nullopt;

    TTarnZip& archive = Immortal<TPackedData>();
    // The protocol name is the same for every call, so a registration left by an earlier call goes
    // before the archive is opened anew.
    archive.UnregisterUrlProtocol();
    archive.Open(FilenameToUriSafe(fileName));
    archive.RegisterUrlProtocol(PackedDataProtocol);
    return FormatDot("{}:/", PackedDataProtocol);
}

std::optional<std::string> FindDataIn(std::string_view directory)
{
    std::string data = CombinePaths(directory, "data/");
    if (DirectoryExists(data))
        return data;
    return OpenDataPacked(directory);
}

std::string DetectDataUrl()
{
    std::string url = AbsoluteUri(GetApplicationDataPath(ExtractFilePath(ExeName())));
    WritelnLog("Path", "Program data path detected as \"{}\"", url);
    return url;
}

} // namespace

std::string ResolveTarnDataUrl(std::string_view url)
{
    return UriProtocolIs(url, "tarn-data") ? ApplicationDataCore(UrlToRelativePath(url)) : std::string(url);
}

std::string ResolveTarnConfigUrl(std::string_view url)
{
    return UriProtocolIs(url, "tarn-config") ? ApplicationConfigCore(UrlToRelativePath(url)) : std::string(url);
}

std::string ResolveTarnUrl(std::string_view url)
{
    // The order matters: a data override may itself point into tarn-config, and the second step
    // resolves that. A config override that points into tarn-data stays unresolved.
    return ResolveTarnConfigUrl(ResolveTarnDataUrl(url));
}

std::string ApplicationDataCore(std::string_view path)
{
    if (!ApplicationDataOverride.empty())
        return ApplicationDataOverride + UrlEncode(path);

    if (path.find('\\') != std::string_view::npos)
        WritelnWarning("ResolveTarnDataUrl",
                       "Do not use backslashes (or a PathDelim constant) in the ApplicationDataCore parameter. The "
                       "ApplicationDataCore parameter should be a relative URL, with components separated by slash "
                       "(\"/\"), regardless of the OS. Path given was: {}",
                       path);

    // Detected once, on the first call without an override, and kept for the rest of the run;
    // later changes on disk are not seen.
    static const std::string dataUrl = DetectDataUrl();
    return dataUrl + UrlEncode(path);
}

std::string ApplicationConfigCore(std::string_view path)
{
    if (!ApplicationConfigOverride.empty())
        return ApplicationConfigOverride + UrlEncode(path);

    CheckFileAccessSafe(std::string(ConfigRoot).append(path));
    return FilenameToUriSafe(GetAppConfigDir().append(path));
}

std::string MaybeUseTarnConfigProtocol(std::string_view url)
{
    // Resolving the bare root gives the URL of the directory itself; whatever follows it in `url`
    // is appended to "tarn-config:/".
    const std::string root = ResolveTarnConfigUrl(ConfigRoot);
    return url.starts_with(root) ? std::string(ConfigRoot).append(url.substr(root.size())) : std::string(url);
}

std::optional<std::string> StripExePathFromPlatformConfig(std::string_view exePath)
{
    // For "project/linux64/release/", `output` is "project/linux64/release" and `platform` is
    // "project/linux64"; both last names match, so the result is "project/".
    const std::string_view output = ExclPathDelim(exePath);
    const std::string_view platform = ExclPathDelim(ExtractFilePath(output));

    const std::string configuration = LowerCase(ExtractFileName(output));
    if ((configuration != "debug" && configuration != "release") ||
        !SameText(ExtractFileName(platform), PlatformDirectoryName))
        return std::nullopt;
    return std::string(ExtractFilePath(platform));
}

std::string GetApplicationDataPath(std::string_view exeDirectory)
{
    // The directory of the executable comes first, then the project above a build output. Without
    // data in either, the former is returned as it is.
    std::optional<std::string> data = FindDataIn(exeDirectory);
    if (const std::optional<std::string> project = StripExePathFromPlatformConfig(exeDirectory); project && !data)
        data = FindDataIn(*project);
    return data.value_or(std::string(exeDirectory));
}

} // namespace tarn
