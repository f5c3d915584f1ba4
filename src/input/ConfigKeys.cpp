/*
 * Translates between keys and the names stored in the settings, so SetDeleteValue is given names
 * for both key and default.
 */
#include "input/ConfigKeys.h"

#include "base/config/Config.h"

namespace tarn {

TKey GetKey(const TTarnConfig& config, std::string_view path, TKey defaultKey)
{
    return StrToKey(config.GetValue(path, ""), defaultKey);
}

void SetDeleteKey(TTarnConfig& config, std::string_view path, TKey key, TKey defaultKey)
{
    config.SetDeleteValue(path, KeyToStr(key), KeyToStr(defaultKey));
}

} // namespace tarn
