#pragma once

#include "input/Keys.h"

// Keys in the settings, which hold them by their display names.

namespace tarn {

class TTarnConfig;

/// The default also stands in for a name that no key has.
TKey GetKey(const TTarnConfig& config, std::string_view path, TKey defaultKey);

/// Deletes the entry when the key is the default.
void SetDeleteKey(TTarnConfig& config, std::string_view path, TKey key, TKey defaultKey);

} // namespace tarn
