#pragma once

#include "base/text/Strings.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// Hash tables with text keys that can be searched by a view, without making a string.

namespace tarn {

struct TStringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

struct TCaselessHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const;
};

struct TCaselessEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
};

template <class T>
using TStringMap = std::unordered_map<std::string, T, TStringHash, std::equal_to<>>;

template <class T>
using TCaselessMap = std::unordered_map<std::string, T, TCaselessHash, TCaselessEqual>;

using TStringSet = std::unordered_set<std::string, TStringHash, std::equal_to<>>;
using TStringStringMap = TStringMap<std::string>;

/// Sets the entry `name`; a different value that it had is kept as "name-previous".
template <class TMap>
// NOLINTNEXTLINE(performance-unnecessary-value-param): it is moved in, which Clang 14 does not see in a template.
void PutPreserve(TMap& map, const std::string& name, std::string content)
{
    if (const auto old = map.find(name); old != map.end() && old->second != content)
        map[name + "-previous"] = std::string(old->second);
    map[name] = std::move(content);
}

} // namespace tarn
