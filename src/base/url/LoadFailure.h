#pragma once

#include <exception>
#include <string>
#include <string_view>

// How messages name what could not be loaded: the URL as the user typed it or the model names it, and why, in plain
// words. A local file is named by its file name, not downloaded and not percent-encoded.

namespace tarn {

/// A URL as a message names it: one that names a local file is that file's name, any other is as UriDisplay shows it.
std::string UrlInMessage(std::string_view url);

/// `"<url>": <why>`, where why is the error's message alone, without its class.
std::string UrlFailureText(std::string_view url, const std::exception& error);

/// `Cannot load <what> "<url>": <why>`. `what` names what was loaded: "texture", "inline file", "sound file".
std::string LoadFailureText(std::string_view what, std::string_view url, const std::exception& error);

} // namespace tarn
