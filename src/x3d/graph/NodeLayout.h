#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarn {

/// Where the members of a node class lie, inherited ones first, as distances in bytes from the start of the node.
struct TNodeLayout {
    std::vector<uint16_t> Fields;
    std::vector<uint16_t> Events;
    std::vector<uint16_t> SFNodeFields;
    std::vector<uint16_t> MFNodeFields;

    /// From every name, alternative ones too, to the index of the first member that has it.
    std::unordered_map<std::string_view, size_t> FieldIndexes;
    std::unordered_map<std::string_view, size_t> EventIndexes;
};

} // namespace tarn
