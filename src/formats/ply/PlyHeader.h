#pragma once

#include "base/EnumSet.h"

#include <string_view>
#include <vector>

namespace tarn {

enum class TPlyFormat { pfAscii, pfBinaryLittleEndian, pfBinaryBigEndian };

enum class TPlyPropertyType { ptInt8, ptUInt8, ptInt16, ptUInt16, ptInt32, ptUInt32, ptFloat32, ptFloat64 };

/// The "SH" colours and the logit opacity are those of Gaussian splats.
enum class TPlyPropertyKnownNames {
    pnUnknown,
    pnX,
    pnY,
    pnZ,
    pnNormalX,
    pnNormalY,
    pnNormalZ,
    pnRed,
    pnGreen,
    pnBlue,
    pnAlpha,
    pnRedSH,
    pnGreenSH,
    pnBlueSH,
    pnOpacityLogit,
    pnVertexIndices,
};

struct TPlyProperty {
    std::string_view Name;
    TPlyPropertyKnownNames KnownName = TPlyPropertyKnownNames::pnUnknown;
    bool IsList = false;
    /// Of the value, or of a list's items.
    TPlyPropertyType PropertyType = TPlyPropertyType::ptInt8;
    TPlyPropertyType CountType = TPlyPropertyType::ptInt8;
};

struct TPlyElement {
    std::string_view Name;
    size_t Count = 0;
    std::vector<TPlyProperty> Properties;
    /// The known names among the properties.
    TEnumSet<TPlyPropertyKnownNames> Known;
};

/// Whether the vertices have normals: all three parts of them, as a part alone is not drawn.
bool HasNormals(const TPlyElement& vertices);
/// Whether the vertices have colours: each of the three channels, plain or as a splat's; alpha is drawn only with them.
bool HasColors(const TPlyElement& vertices);

/// Its views point into the file.
struct TPlyHeader {
    TPlyFormat PlyFormat = TPlyFormat::pfAscii;
    std::vector<TPlyElement> Elements;
    /// All that follows the header, and the number of the line it begins on.
    std::string_view Data;
    size_t DataLine = 1;

    /// The last element of that name, or null.
    const TPlyElement* FindElement(std::string_view name) const;
};

/// Raises EReadError unless the header is whole, and declares a format and a "vertex" element. An error of a line
/// names it.
TPlyHeader ReadPlyHeader(std::string_view bytes);

} // namespace tarn
