#include "base/stream/ByteReader.h"

#include "base/Errors.h"
#include "base/text/Strings.h"

namespace tarn {

void TByteReader::Seek(uint64_t position)
{
    if (position > Size())
        ThrowReadError();
    FPosition = position;
}

std::string_view TByteReader::ReadUpto(const TCharSet& endingChars)
{
    const size_t size = CharsPos(endingChars, Rest());
    if (size == std::string_view::npos)
        ThrowReadError();
    return ReadBytes(size);
}

std::string_view TByteReader::ReadZeroEndString()
{
    const std::string_view text = ReadUpto('\0');
    Skip(1);
    return text;
}

void TByteReader::ThrowReadError()
{
    throw EReadError("Stream read error");
}

} // namespace tarn
