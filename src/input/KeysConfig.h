#pragma once

#include "input/Keys.h"

// Settings hold keys by their display names.

namespace tarn {

class TXMLConfig;

/// A name that is no key's gives the default too.
TKey GetKey(const TXMLConfig& config, std::string_view path, TKey defaultKey);
void SetDeleteKey(TXMLConfig& config, std::string_view path, TKey key, TKey defaultKey);

} // namespace tarn
