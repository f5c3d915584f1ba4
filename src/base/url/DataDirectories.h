#pragma once

#include <optional>
#include <string>
#include <string_view>

// "tarn-data:/" is the program's own read-only data, and "tarn-config:/" the user's configuration directory.

namespace tarn {

/// When set, the URL of that directory, with a final "/". Neither may use the protocol that it stands for.
extern std::string ApplicationDataOverride;
extern std::string ApplicationConfigOverride;

/// The real URL; one of another protocol stays as it is.
std::string ResolveTarnDataUrl(std::string_view url);
std::string ResolveTarnConfigUrl(std::string_view url);
/// Both of the above.
std::string ResolveTarnUrl(std::string_view url);

/// The real URL of a relative, unescaped path in the data and in the configuration directory.
std::string ApplicationDataCore(std::string_view path);
std::string ApplicationConfigCore(std::string_view path);

/// The reverse of ResolveTarnConfigUrl.
std::string MaybeUseTarnConfigProtocol(std::string_view url);

constexpr std::string_view PlatformDirectoryName = "linux64";

/// "project/" for a build output directory such as "project/linux64/release/".
std::optional<std::string> StripExePathFromPlatformConfig(std::string_view exePath);

/// Where a program that lies in `exeDirectory` has its data: a directory, or the URL of a packed archive, which this
/// opens for the rest of the run.
std::string GetApplicationDataPath(std::string_view exeDirectory);

} // namespace tarn
