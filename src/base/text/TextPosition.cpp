#include "base/text/TextPosition.h"

#include <algorithm>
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

size_t CodePoints(std::string_view text)
{
    return text.size() - size_t(std::ranges::count_if(text, ContinuesCharacter));
}

/// Calls `newLine(start, paired)` for each line end of `text`: the next line starts at `start`, and `paired` says that
/// the byte there is the second of the line end, which is no character of the line. Gives the CR or LF that ends the
/// text alone, which the byte after it may pair, or 0.
template <class TNewLine>
char ForEachLineEnd(std::string_view text, TNewLine newLine)
{
    // Two searches for one character each are quicker than one for either, on the long texts of large models.
    size_t lineFeed = text.find('\n');
    size_t carriageReturn = text.find('\r');
    while (lineFeed != std::string_view::npos || carriageReturn != std::string_view::npos) {
        const size_t end = std::min(lineFeed, carriageReturn);
        const bool paired = end + 1 < text.size() && text[end + 1] == PairOf(text[end]);
        newLine(end + 1, paired);
        const size_t next = end + 1 + size_t(paired);
        if (next == text.size())
            return paired ? 0 : text[end];
        if (lineFeed < next)
            lineFeed = text.find('\n', next);
        if (carriageReturn < next)
            carriageReturn = text.find('\r', next);
    }
    return 0;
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
    for (auto at = std::ranges::find_if(text, ContinuesCharacter); at != text.end();
         at = std::find_if(at + 1, text.end(), ContinuesCharacter))
        noCharacter(size_t(at - text.begin()));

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
