#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tarn {

/// About how many nodes the prototype instances of a file of the classic encoding copy, told by a glance over its text
/// that reads no value: so that a file whose instances would pass what a load may copy can be counted before any is
/// made. The copies of the instances written in prototype bodies are apart from those of the others, which are
/// copied whole however many there are.
struct TCopiesForecast {
    size_t OutsideBodies = 0;
    size_t InBodies = 0;
};

/// Nothing for a file that names external prototypes, whose bodies are elsewhere, or whose braces do not match.
std::optional<TCopiesForecast> ForecastCopies(std::string_view text);

} // namespace tarn
