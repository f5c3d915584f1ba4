/*
 * Finds the line position by counting just the text read since the last call.
 */
#include "base/stream/PeekCharStream.h"

namespace tarn {

TTextPosition TPeekCharStream::TextPosition() const
{
    // The cursor can move back through Rest(); counting then restarts from the beginning.
    if (Position() < FCountedUpTo) {
        FCounted = {};
        FCountedUpTo = 0;
    }
    FCounted.Count(FText.substr(FCountedUpTo, Position() - FCountedUpTo));
    FCountedUpTo = Position();
    return FCounted.Position();
}

} // namespace tarn
