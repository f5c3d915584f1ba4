#pragma once

#include <cstdint>
#include <string_view>

// The text of field values. SFNode and MFNode are not for these functions: each encoding's reader takes those itself.

namespace tarn {

class TX3DField;
class TX3DLexer;
class TX3DReader;
struct TWordTable;

/// Reads a value of the classic encoding from the current token on, and leaves the lexer on the token after it.
/// Throws `EX3DClassicReadError`; a list then keeps the items before the error.
void ParseValue(TX3DField& field, TX3DLexer& lexer, const TX3DReader& reader);

/// Reads the text of an XML attribute. An error is only a warning, and the field keeps what was read before it.
void ParseXMLAttribute(TX3DField& field, std::string_view text, const TX3DReader& reader);

/// Reads the flags of a VRML 1.0 bit mask: one word, or several as "(A | B)". The first of `flags.Words` is bit 0.
uint32_t ParseBitMask(TX3DLexer& lexer, const TWordTable& flags);

} // namespace tarn
