#pragma once

#include "x3d/Version.h"

#include <string>
#include <string_view>

// Other formats allow names that X3D does not. Encoded, they survive saving and loading.

namespace tarn {

/// Begins every encoded name.
constexpr std::string_view EncodedNamePrefix = "TarnEncoded_";

/// A name that every version can read. One that is such already stays as it is.
std::string EncodeX3DName(std::string_view name);

/// The same for a place in the classic encoding where a keyword would not pass for a name: that of a prototype, a
/// field, a profile or a component.
std::string EncodeX3DIdentifier(std::string_view name, const TX3DVersion& version);

/// The same for the XML encoding, where a node name is an xs:ID: an XML name without a colon. One that is such already
/// stays as it is.
std::string EncodeX3DXmlName(std::string_view name);

/// The same for the name of a field or a prototype, an xs:NMTOKEN in XML, which may also begin with a digit.
std::string EncodeX3DXmlToken(std::string_view name);

/// The name that any of them was given, also in the forms that earlier versions wrote.
std::string DecodeX3DName(std::string_view name);

} // namespace tarn
