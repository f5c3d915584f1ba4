#pragma once

#include <string>
#include <string_view>

namespace tarn {

/// The platforms that the rules of data files can name.
enum class TTarnPlatform { cpDesktop, cpAndroid, cpIOS, cpNintendoSwitch, cpWeb };

/// The platform of this build.
constexpr TTarnPlatform Platform = TTarnPlatform::cpDesktop;

std::string_view PlatformToStr(TTarnPlatform platform);
/// Ignores case; raises on an unknown name.
TTarnPlatform StrToPlatform(std::string_view name);

std::string SCompilerDescription();
std::string SPlatformDescription();

/// Empty when the variable is not set.
std::string GetEnvironmentVariable(const char* name);

/// The full path of the running program.
std::string ExeNameFromGetModule();

/// The user's home directory, with a final "/"; empty when there is none.
std::string HomeDirectory();

/// The directory under which programs keep their configuration, the user's or (`global`) that of all users, with a
/// final "/"; empty when there is none.
std::string SystemConfigDirectory(bool global);

} // namespace tarn
