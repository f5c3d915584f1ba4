/*
 * Passes buffered bytes on to Deliver and remembers in FLostBytes whether a delivery failed, so
 * that Close commits only a stream without gaps.
 */
#include "base/stream/OutputStream.h"

#include "base/Errors.h"

#include <utility>

namespace tarn {

TOutputStream::TOutputStream() : FBuffer(std::make_unique_for_overwrite<char[]>(BufferSize)), FAt(FBuffer.get()) {}

void TOutputStream::Flush()
{
    // The buffer counts as empty before it is sent, so bytes whose delivery raises are not sent
    // again.
    const char* end = std::exchange(FAt, FBuffer.get());
    if (end != FAt)
        Send({FAt, end});
}

void TOutputStream::Close()
{
    Flush();
    // A writer may have caught the first error and gone on; what it wrote still has a gap.
    if (FLostBytes)
        throw EWriteError("Stream write error");
    if (std::exchange(FClosed, true))
        return;

    // If Commit raises, the flag stays set, and another Close raises too instead of returning as
    // if all were done.
    FLostBytes = true;
    Commit();
    FLostBytes = false;
}

void TOutputStream::WriteLarge(std::string_view bytes)
{
    Flush();
    if (bytes.size() < BufferSize)
        Write(bytes);
    else
        Send(bytes);
}

void TOutputStream::Send(std::string_view bytes)
{
    // Stays set when Deliver raises. After a success the earlier value returns, so an old loss is
    // not forgotten.
    const bool lostBefore = std::exchange(FLostBytes, true);
    Deliver(bytes);
    FLostBytes = lostBefore;
    FDelivered += bytes.size();
}

const std::string& TMemoryStream::Contents()
{
    Flush();
    return FContents;
}

std::string TMemoryStream::TakeContents()
{
    Flush();
    return std::exchange(FContents, {});
}

} // namespace tarn
