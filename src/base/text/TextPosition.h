#pragma once

#include "base/text/ByteFlags.h"

#include <string_view>

namespace tarn {

/// Where a character of a text stands: its line and its place on that line, both counted from 0. A line ends in LF,
/// CR, CR LF or LF CR, as TakeLine reads lines, and the place counts code points.
struct TTextPosition {
    size_t Line = 0;
    size_t Column = 0;

    /// As messages show them, to people who count from 1.
    size_t ShownLine() const { return Line + 1; }
    size_t ShownColumn() const { return Column + 1; }

    bool operator==(const TTextPosition&) const = default;
};

/// Where the byte at `offset` of `text` stands.
TTextPosition TextPositionAt(std::string_view text, size_t offset);

/// Counts a text that is read from its start, piece after piece, so that the pieces need not be kept: where the
/// reading stands costs only what was read since that was last asked.
class TTextCounter {
public:
    /// `piece` follows what was counted before.
    void Count(std::string_view piece);
    /// Of the byte after those counted.
    TTextPosition Position() const { return FPosition; }

private:
    TTextPosition FPosition;
    /// The CR or LF that ended the last piece, which the first byte of the next may pair.
    char FOpenLineEnd = 0;
};

/// Where the lines of a text start and which of its bytes are no character of their own, noted once, so that where any
/// byte stands is found in a few steps, also after the text itself was overwritten.
class TTextLines {
public:
    explicit TTextLines(std::string_view text);

    /// Of the byte at `offset`, or of the end for one beyond.
    TTextPosition PositionAt(size_t offset) const;

private:
    size_t FSize;
    TByteFlags FLineStarts;
    /// Those that continue a character, and the second byte of a CR LF or LF CR; empty when there are none.
    TByteFlags FNoCharacters;
};

} // namespace tarn
