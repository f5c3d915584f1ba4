#pragma once

#include "math/Color.h"

#include <optional>

// Vectors and colours in the settings. A getter without a default raises when the value is missing.

namespace tarn {

class TTarnConfig;

/// A vector is kept as "x", "y", "z" and "w" under its path; each of them has its own default.
TVector2 GetVector2(const TTarnConfig& config, std::string_view path, std::optional<TVector2> fallback = {});
TVector3 GetVector3(const TTarnConfig& config, std::string_view path, std::optional<TVector3> fallback = {});
TVector4 GetVector4(const TTarnConfig& config, std::string_view path, std::optional<TVector4> fallback = {});

void SetVector2(TTarnConfig& config, std::string_view path, const TVector2& value);
void SetVector3(TTarnConfig& config, std::string_view path, const TVector3& value);
void SetVector4(TTarnConfig& config, std::string_view path, const TVector4& value);

void SetDeleteVector2(TTarnConfig& config, std::string_view path, const TVector2& value, const TVector2& defaultValue);
void SetDeleteVector3(TTarnConfig& config, std::string_view path, const TVector3& value, const TVector3& defaultValue);
void SetDeleteVector4(TTarnConfig& config, std::string_view path, const TVector4& value, const TVector4& defaultValue);

/// A colour is kept as "hex" under its path. Older files have that text at the path itself, or the numbers "red",
/// "green", "blue" and "alpha" under it. Malformed hexadecimal text raises EConvertError.
TTarnColorRGB GetColorRGB(const TTarnConfig& config, std::string_view path, std::optional<TTarnColorRGB> fallback = {});
TTarnColor GetColor(const TTarnConfig& config, std::string_view path, std::optional<TTarnColor> fallback = {});

/// These delete the older forms.
void SetColorRGB(TTarnConfig& config, std::string_view path, const TTarnColorRGB& color);
void SetColor(TTarnConfig& config, std::string_view path, const TTarnColor& color);
void SetDeleteColorRGB(TTarnConfig& config, std::string_view path, const TTarnColorRGB& color,
                       const TTarnColorRGB& defaultColor);
void SetDeleteColor(TTarnConfig& config, std::string_view path, const TTarnColor& color,
                    const TTarnColor& defaultColor);

} // namespace tarn
