#include "base/stream/PeekCharStream.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace tarn {
namespace {

/// A line starts after each line feed or carriage return, and only a line feed counts one more line.
TTextPosition Advance(TTextPosition position, std::string_view text)
{
    if (text.empty())
        return position;
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(at, '\n', end - at))); ++at)
        ++position.Line;
    const auto* lineFeed = static_cast<const char*>(memrchr(text.data(), '\n', text.size()));
    const auto* carriageReturn = static_cast<const char*>(memrchr(text.data(), '\r', text.size()));
    const char* lineEnd = std::max(lineFeed, carriageReturn, std::less<>());
    position.Column = lineEnd ? text.data() + text.size() - lineEnd : position.Column + int64_t(text.size());
    return position;
}

} // namespace

TTextPosition TextPositionAt(std::string_view text, size_t offset)
{
    return Advance({}, text.substr(0, offset));
}

TTextPosition TPeekCharStream::TextPosition() const
{
    if (Position() < FCountedUpTo)
        FCounted = TextPositionAt(FText, Position());
    else
        FCounted = Advance(FCounted, FText.substr(FCountedUpTo, Position() - FCountedUpTo));
    FCountedUpTo = Position();
    return FCounted;
}

} // namespace tarn
