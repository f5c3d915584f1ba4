/*
 * The checked moves of a cursor over bytes. Each tests the bounds before it changes FPosition, and
 * messages add FOrigin, so that a reader made by ReadPart still reports positions in the whole
 * data.
 */
#include "base/stream/ByteReader.h"

#include "base/Errors.h"
#include "base/text/Strings.h"

namespace tarn {

void TByteReader::Seek(uint64_t position)
{
    // The end itself is a valid target: the cursor then has nothing remaining.
    if (position > Size())
        throw EReadError("The data ends early: byte {} is sought, and it ends at byte {}", FOrigin + position,
                         FOrigin + Size());
    FPosition = position;
}

std::string_view TByteReader::ReadUpto(const TCharSet& endingChars)
{
    const size_t size = CharsPos(endingChars, Rest());
    if (size == std::string_view::npos)
        throw EReadError("The data ends early: the text that begins at byte {} has no end", FOrigin + FPosition);
    return ReadBytes(size);
}

std::string_view TByteReader::ReadZeroEndString()
{
    // A char makes the set here, as a literal "\0" would give an empty one.
    const std::string_view text = ReadUpto('\0');
    Skip(1);
    return text;
}

void TByteReader::ThrowReadError(uint64_t size) const
{
    throw EReadError("The data ends early: {} bytes are needed at byte {}, where {} remain", size, FOrigin + FPosition,
                     Remaining());
}

} // namespace tarn
