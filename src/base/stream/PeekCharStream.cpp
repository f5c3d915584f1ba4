#include "base/stream/PeekCharStream.h"

namespace tarn {
namespace {

TTextPosition Advance(TTextPosition position, std::string_view text)
{
    for (const char c : text) {
        position.Line += c == '\n';
        position.Column = c == '\n' || c == '\r' ? 1 : position.Column + 1;
    }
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
