#pragma once

#include <string>
#include <string_view>

// Text in double quotes, as the writers put it in files. The result is always valid UTF-8: a stray byte is taken for
// Latin-1, and a character that XML cannot hold at all becomes U+FFFD there.

namespace tarn {

std::string StringToX3DClassic(std::string_view text);

/// The whole value of an XML attribute.
std::string StringToX3DXml(std::string_view text);

/// One item of an MFString, inside an XML attribute in single quotes.
std::string StringToX3DXmlMulti(std::string_view text);

} // namespace tarn
