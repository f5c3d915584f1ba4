#pragma once

#include "base/json/Json.h"

namespace tarn {

/// The bytes of a document, seen as UTF-8 whatever their encoding. Bytes that are UTF-8 already are not copied.
class TJsonSource {
public:
    TJsonSource(std::string_view bytes, TJsonEncoding encoding);

    /// Without the byte order mark.
    std::string_view Text() const { return FEncoding == TJsonEncoding::UTF8 ? FBytes : std::string_view(FConverted); }

    /// How many of the original bytes lead up to, and make, the character at `offset` of Text().
    size_t BytesThrough(size_t offset) const;

private:
    void DetectEncoding();

    std::string_view FBytes;
    size_t FMarkSize = 0;
    TJsonEncoding FEncoding;
    std::string FConverted;
};

} // namespace tarn
