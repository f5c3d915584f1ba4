#pragma once

#include "math/Vector.h"

#include <optional>
#include <string>
#include <string_view>

// What the importers of other model formats share.

namespace tarn {

/// With "/" for every "\".
std::string FixRelativeUrl(std::string_view url);

/// The URL, relative to `baseUrl`, of a texture whose name may have the wrong case or folder. Warns when it takes
/// another name; when nothing is found, the result is `FixRelativeUrl(textureName)`.
std::string SearchTextureFile(std::string_view baseUrl, std::string_view textureName);
/// The same, but nothing when nothing is found.
std::optional<std::string> TrySearchTextureFile(std::string_view baseUrl, std::string_view textureName);

/// The "ambientIntensity" of a Material that comes nearest to an ambient colour.
float AmbientIntensity(const TVector3& ambientColor, const TVector3& diffuseColor);
float AmbientIntensity(const TVector4& ambientColor, const TVector4& diffuseColor);

} // namespace tarn
