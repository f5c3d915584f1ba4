#include "base/text/TextPosition.h"

#include "base/stream/ByteOrder.h"
#include "base/stream/TextReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

namespace tarn {
namespace {

/// The byte that makes one line end of two with `lineEnd`.
constexpr char PairOf(char lineEnd)
{
    return lineEnd == '\n' ? '\r' : '\n';
}

constexpr bool ContinuesCharacter(char byte)
{
    return (static_cast<uint8_t>(byte) & 0xC0) == 0x80;
}

/// The top bit of each of the eight bytes of `word` that continues a character.
constexpr uint64_t ContinuationBits(uint64_t word)
{
    constexpr uint64_t TopBits = 0x8080808080808080;
    return word & ~(word << 1) & TopBits;
}

/// Calls `found(at)` for each byte of `text` that continues a character. Most of the text of a model is ASCII, so it
/// looks at eight bytes at a time.
template <class TFound>
void ForEachContinuation(std::string_view text, TFound found)
{
    size_t at = 0;
    for (; at + sizeof(uint64_t) <= text.size(); at += sizeof(uint64_t))
        for (uint64_t bits = ContinuationBits(LoadValue<uint64_t>(text.data() + at)); bits != 0; bits &= bits - 1)
            found(at + size_t(std::countr_zero(bits)) / 8);
    for (; at < text.size(); ++at)
        if (ContinuesCharacter(text[at]))
            found(at);
}

size_t CodePoints(std::string_view text)
{
    size_t continuations = 0;
    ForEachContinuation(text, [&](size_t) { ++continuations; });
    return text.size() - continuations;
}

/// Calls `newLine(start, paired)` for each line end of `text`, as TakeLine ends lines: the next line starts at `start`,
/// and `paired` says that the byte there is the second of the line end, which is no character of the line. Gives the CR
/// or LF that ends the text alone, which the byte after it may pair, or 0.
template <class TNewLine>
char ForEachLineEnd(std::string_view text, TNewLine newLine)
{
    for (std::string_view rest = text;;) {
        const std::string_view line = TakeLine(rest);
        const size_t end = size_t(line.data() - text.data()) + line.size();
        if (end == text.size())
            return 0;
        const bool paired = size_t(rest.data() - text.data()) == end + 2;
        newLine(end + 1, paired);
        if (rest.empty())
            return paired ? 0 : text[end];
    }
}

} // namespace

TTextPosition TextPositionAt(std::string_view text, size_t offset)
{
    TTextCounter counter;
    counter.Count(text.substr(0, offset));
    return counter.Position();
}

void TTextCounter::Count(std::string_view piece)
{
    if (FOpenLineEnd != 0 && piece.starts_with(PairOf(FOpenLineEnd))) {
        // That line end is whole now: the next piece cannot pair it again.
        piece.remove_prefix(1);
        FOpenLineEnd = 0;
    }
    if (piece.empty())
        return;

    std::optional<size_t> lastLine;
    FOpenLineEnd = ForEachLineEnd(piece, [&](size_t start, bool paired) {
        ++FPosition.Line;
        lastLine = start + size_t(paired);
    });
    FPosition.Column = lastLine ? CodePoints(piece.substr(*lastLine)) : FPosition.Column + CodePoints(piece);
}

TTextLines::TTextLines(std::string_view text) : FSize(text.size()), FLineStarts(text.size() + 1)
{
    const auto noCharacter = [&](size_t at) {
        if (FNoCharacters.Empty())
            FNoCharacters = TByteFlags(text.size());
        FNoCharacters.Set(at);
    };
    ForEachLineEnd(text, [&](size_t start, bool paired) {
        FLineStarts.Set(start);
        if (paired)
            noCharacter(start);
    });
    ForEachContinuation(text, noCharacter);

    FLineStarts.Count();
    if (!FNoCharacters.Empty())
        FNoCharacters.Count();
}

TTextPosition TTextLines::PositionAt(size_t offset) const
{
    offset = std::min(offset, FSize);
    const size_t start = FLineStarts.LastBefore(offset + 1).value_or(0);
    const size_t noCharacters =
        FNoCharacters.Empty() ? 0 : FNoCharacters.CountBefore(offset) - FNoCharacters.CountBefore(start);
    return {FLineStarts.CountBefore(offset + 1), offset - start - noCharacters};
}

} // namespace tarn
