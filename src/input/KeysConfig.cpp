/*
 * Translates between keys and their display names in settings; a stored name that no longer exists
 * reads as the default.
 */
#include "input/KeysConfig.h"

#include "base/config/XMLConfig.h"

namespace tarn {

TKey GetKey(const TXMLConfig& config, std::string_view path, TKey defaultKey)
{
    return StrToKey(config.TryGetValue(path).value_or(""), defaultKey);
}

void SetDeleteKey(TXMLConfig& config, std::string_view path, TKey key, TKey defaultKey)
{
    config.SetDeleteValue(path, KeyToStr(key), KeyToStr(defaultKey));
}

} // namespace tarn
