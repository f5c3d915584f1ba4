#pragma once

#include "base/stream/ByteOrder.h"
#include "base/text/Numbers.h"

#include <charconv>
#include <memory>
#include <string>

namespace tarn {

/// The line end of the files that we write. The terminal, the log and the clipboard get "\n".
constexpr std::string_view FileLineEnding = "\r\n";

/// Where writers put their bytes. Writing appends to a buffer, so it is cheap enough to do for every number.
///
/// Only Close() tells that everything arrived; a stream that is destroyed without it gives its content up.
class TOutputStream {
public:
    TOutputStream();
    TOutputStream(const TOutputStream&) = delete;
    TOutputStream& operator=(const TOutputStream&) = delete;
    virtual ~TOutputStream() = default;

    void Write(char c)
    {
        MakeRoom(1);
        *FAt++ = c;
    }

    void Write(std::string_view bytes)
    {
        if (bytes.size() <= Room())
            FAt += bytes.copy(FAt, bytes.size());
        else
            WriteLarge(bytes);
    }

    void Writeln(std::string_view text = {})
    {
        Write(text);
        Write(FileLineEnding);
    }

    /// As decimal text.
    void WriteInteger(int64_t value)
    {
        constexpr size_t MaxSize = 20;
        MakeRoom(MaxSize);
        FAt = std::to_chars(FAt, FAt + MaxSize, value).ptr;
    }

    /// As the text of FloatToStrDot.
    void WriteFloat(double value, int precision = DefaultFloatPrecision)
    {
        MakeRoom(MaxFloatTextSize);
        FAt = WriteFloatDot(FAt, value, precision);
    }

    /// As little-endian bytes.
    template <PlainValue T>
    void WriteLE(const T& value)
    {
        Write({reinterpret_cast<const char*>(&value), sizeof(T)});
    }

    /// The number of bytes written so far.
    uint64_t Position() const { return FDelivered + (FAt - FBuffer.get()); }

    /// Hands the buffered bytes to the destination.
    void Flush();

    /// Completes the destination, or raises. Nothing is written afterwards.
    void Close();

protected:
    /// Takes all the bytes, or raises.
    virtual void Deliver(std::string_view bytes) = 0;

    /// Called once, by Close(), after the last bytes were delivered.
    virtual void Commit() {}

private:
    static constexpr size_t BufferSize = 64 * 1024;

    size_t Room() const { return FBuffer.get() + BufferSize - FAt; }

    void MakeRoom(size_t size)
    {
        if (Room() < size)
            Flush();
    }

    void WriteLarge(std::string_view bytes);
    void Send(std::string_view bytes);

    std::unique_ptr<char[]> FBuffer;
    char* FAt;
    uint64_t FDelivered = 0;
    bool FLostBytes = false;
    bool FClosed = false;
};

/// Collects what is written in a string.
class TMemoryStream : public TOutputStream {
public:
    const std::string& Contents();
    /// Leaves the stream empty.
    std::string TakeContents();

protected:
    void Deliver(std::string_view bytes) override { FContents += bytes; }

private:
    std::string FContents;
};

} // namespace tarn
