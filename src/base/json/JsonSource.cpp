/*
 * Presents a JSON document as UTF-8 text and maps offsets in that text back to the original bytes.
 * The constructor settles the encoding, drops a detected mark, and converts the rest character by
 * character unless it is UTF-8 already. BytesThrough() repeats that reading, so both must go
 * through ReadCharacter() for their counts to agree.
 */
#include "base/json/JsonSource.h"

#include "base/stream/ByteReader.h"
#include "base/text/Unicode.h"

namespace tarn {
namespace {

using enum TJsonEncoding;
using namespace std::string_view_literals;

std::optional<char32_t> ReadUtf16(TByteReader& in, std::endian order)
{
    if (in.Remaining() < sizeof(char16_t))
        return std::nullopt;

    const auto unit = in.Read<char16_t>(order);
    if (in.Remaining() >= sizeof(char16_t)) {
        // A copy of the reader looks ahead, so a second unit that makes no pair stays unread and
        // is taken as the next character.
        TByteReader ahead = in;
        if (const std::optional<char32_t> pair = JoinSurrogates(unit, ahead.Read<char16_t>(order))) {
            in = ahead;
            return pair;
        }
    }
    return unit;
}

std::optional<char32_t> ReadUtf32(TByteReader& in, std::endian order)
{
    return in.Remaining() < sizeof(char32_t) ? std::nullopt : std::optional(in.Read<char32_t>(order));
}

/// For every encoding but UTF-8. Nothing at the end, which a part of a code unit is too.
std::optional<char32_t> ReadCharacter(TByteReader& in, TJsonEncoding encoding)
{
    switch (encoding) {
    case UTF16LE: return ReadUtf16(in, std::endian::little);
    case UTF16BE: return ReadUtf16(in, std::endian::big);
    case UTF32LE: return ReadUtf32(in, std::endian::little);
    case UTF32BE: return ReadUtf32(in, std::endian::big);
    default: return in.AtEnd() ? std::nullopt : std::optional<char32_t>(in.Read<uint8_t>());
    }
}

} // namespace

TJsonSource::TJsonSource(std::string_view bytes, TJsonEncoding encoding) : FBytes(bytes), FEncoding(encoding)
{
    if (FEncoding == AutomaticDetection)
        DetectEncoding();
    if (FEncoding == UTF8)
        return;

    TByteReader in(FBytes);
    while (const std::optional<char32_t> c = ReadCharacter(in, FEncoding))
        AppendUtf8(FConverted, *c);
}

// An offset beyond the end of Text() makes substr raise std::out_of_range. For "ab" in UTF-16LE
// with a detected mark, offset 1 has one character before it, so two are read: 4 bytes, and 2 for
// the mark, give 6.
size_t TJsonSource::BytesThrough(size_t offset) const
{
    if (FEncoding == UTF8) {
        std::string_view rest = FBytes.substr(offset);
        if (!rest.empty())
            UnicodeStringNextChar(rest);
        return FMarkSize + FBytes.size() - rest.size();
    }

    TByteReader in(FBytes);
    for (size_t count = StringLength(Text().substr(0, offset)) + 1; count > 0; --count)
        ReadCharacter(in, FEncoding);
    return FMarkSize + in.Position();
}

void TJsonSource::DetectEncoding()
{
    // The first match wins, so UTF-32LE must precede UTF-16LE, whose mark begins its own. The sv
    // suffix keeps zeros that would end a plain literal. The empty mark matches everything and
    // must stay last.
    constexpr std::pair<std::string_view, TJsonEncoding> Marks[] = {
        {Utf8ByteOrderMark, UTF8}, {"\xFF\xFE\0\0"sv, UTF32LE}, {"\0\0\xFE\xFF"sv, UTF32BE},
        {"\xFF\xFE", UTF16LE},     {"\xFE\xFF", UTF16BE},       {"", UTF8},
    };

    for (const auto& [mark, encoding] : Marks) {
        if (FBytes.starts_with(mark)) {
            FEncoding = encoding;
            FMarkSize = mark.size();
            FBytes.remove_prefix(FMarkSize);
            return;
        }
    }
}

} // namespace tarn
