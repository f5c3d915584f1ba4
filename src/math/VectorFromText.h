#pragma once

#include "math/Vector.h"

#include <optional>
#include <string_view>

namespace tarn {

class TDOMElement;
class TTarnTextReader;

/// Reads exactly as many numbers as the vector has, separated by white space. Raises EConvertError for a number that is
/// missing, malformed or too many.
TVector3 Vector3FromStr(std::string_view text);
TVector4 Vector4FromStr(std::string_view text);

/// The next three tokens, as a model file writes them: "nan", "inf" and numbers beyond the range of a float give
/// components that are not finite, for the reader to tell of. Raises EConvertError for a word that is no number.
TVector3 ReadVector3(TTarnTextReader& reader);

/// None when the element has no such attribute. Raises EConvertError.
std::optional<TVector3> TryAttributeVector3(TDOMElement element, std::string_view name);

} // namespace tarn
