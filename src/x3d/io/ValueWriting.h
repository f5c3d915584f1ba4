#pragma once

#include <cstdint>

namespace tarn {

class TX3DField;
class TX3DWriter;

/// How something is written in the XML encoding.
enum class TSaveToXmlMethod : uint8_t {
    sxNone,
    sxAttribute,             ///< The caller puts double quotes around the value.
    sxAttributeCustomQuotes, ///< The value brings its own quotes.
    sxChildElement,
};

/// How the value would be written; never `sxNone`.
TSaveToXmlMethod SaveToXmlValue(const TX3DField& field);

/// Writes the value, without the field's name, in the writer's encoding. Not for SFNode and MFNode.
void SaveToStreamValue(const TX3DField& field, TX3DWriter& writer);

} // namespace tarn
