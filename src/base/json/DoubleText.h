#pragma once

#include <optional>
#include <string>
#include <string_view>

// Doubles to and from text without loss, as JSON wants them.

namespace tarn {

/// The number at the start of `text`, after any blanks; what follows it is ignored. "Infinity" and "NaN" are numbers,
/// and values out of range become infinity or zero. An exponent counts digit positions of the base.
///
/// A `base` outside 2..36 means decimal, unless the digits begin with "0b", "0o" or "0x".
std::optional<double> ConvertStringToDouble(std::string_view text, int base = -1);

enum class TDblStrOutputMode {
    /// The fewest digits that read back as the same double; with an exponent only below 1e-6 and from 1e21.
    omStandard,
    omStandardExponential,
    /// `requestedDigits` counts decimals.
    omFixed,
    /// In these two, `requestedDigits` counts significant digits; without it, as many as omStandard has.
    omExponential,
    omPrecision,
};

/// Halves round away from zero. Zero is "0" in every mode.
std::string ConvertDoubleToString(double value, TDblStrOutputMode mode = TDblStrOutputMode::omStandard,
                                  int requestedDigits = -1);

/// Appends the omStandard form.
void AppendDouble(std::string& text, double value);

} // namespace tarn
