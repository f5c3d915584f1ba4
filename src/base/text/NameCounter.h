#pragma once

#include <string>
#include <string_view>

// Patterns for the numbered files of a sequence.

namespace tarn {

struct TCountedName {
    std::string Name;
    unsigned ReplacementsDone = 0;
};

/// Replaces every "@counter(N)" by the index, filled with zeros to N digits. A pattern that has none goes through
/// FormatIndexedName when `allowOldPercentSyntax` is set.
TCountedName FormatNameCounter(std::string_view pattern, int index, bool allowOldPercentSyntax = false);

/// The older syntax: "%d" or "%4d" is the index, and "%%" is "%".
TCountedName FormatIndexedName(std::string_view pattern, int index);

bool HasNameCounter(std::string_view pattern, bool allowOldPercentSyntax = false);

} // namespace tarn
