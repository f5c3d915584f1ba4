#pragma once

#include "base/stream/ByteOrder.h"
#include "base/text/CharSet.h"

#include <cstdint>
#include <vector>

namespace tarn {

/// A cursor over binary data that someone else owns. Going past the end raises EReadError and moves nothing.
class TByteReader {
public:
    explicit TByteReader(std::string_view data) : FData(data) {}

    size_t Size() const { return FData.size(); }
    size_t Position() const { return FPosition; }
    size_t Remaining() const { return FData.size() - FPosition; }
    bool AtEnd() const { return Remaining() == 0; }
    /// What is not read yet.
    std::string_view Rest() const { return FData.substr(FPosition); }

    /// Raises unless that many bytes remain. Call it before allocating for a count that came from the data.
    void Require(uint64_t size) const
    {
        if (size > Remaining())
            ThrowReadError();
    }

    void Require(uint64_t count, uint64_t itemSize) const
    {
        if (itemSize != 0 && count > Remaining() / itemSize)
            ThrowReadError();
    }

    void Seek(uint64_t position);
    void Skip(uint64_t size) { ReadBytes(size); }

    std::string_view ReadBytes(uint64_t size)
    {
        Require(size);
        FPosition += size;
        return {FData.data() + FPosition - size, size};
    }

    /// Little-endian.
    template <PlainValue T>
    T Read()
    {
        return LoadValue<T>(ReadBytes(sizeof(T)).data());
    }

    template <class T>
    T ReadBE()
    {
        return SwapEndian(Read<T>());
    }

    template <class T>
    T Read(std::endian order)
    {
        return order == std::endian::little ? Read<T>() : ReadBE<T>();
    }

    template <PlainValue T>
    std::vector<T> ReadArray(uint64_t count)
    {
        Require(count, sizeof(T));
        std::vector<T> items(count);
        ReadBytes(count * sizeof(T)).copy(reinterpret_cast<char*>(items.data()), count * sizeof(T));
        return items;
    }

    /// The bytes before the next of `endingChars`, which must come, and stays unread.
    std::string_view ReadUpto(const TCharSet& endingChars);

    /// The bytes before the next zero, which is read too.
    std::string_view ReadZeroEndString();

private:
    [[noreturn]] static void ThrowReadError();

    std::string_view FData;
    size_t FPosition = 0;
};

} // namespace tarn
