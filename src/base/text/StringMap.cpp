/*
 * Folds each byte to lower case before hashing, so "Key" and "KEY" hash alike.
 */
#include "base/text/StringMap.h"

namespace tarn {

size_t TCaselessHash::operator()(std::string_view text) const
{
    // FNV-1a.
    uint64_t hash = 0xCBF29CE484222325;
    for (const char c : text)
        hash = (hash ^ static_cast<uint8_t>(LoCase(c))) * 0x100000001B3;
    return hash;
}

} // namespace tarn
