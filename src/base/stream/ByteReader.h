#pragma once

#include "base/stream/ByteOrder.h"
#include "base/text/CharSet.h"

#include <cstdint>
#include <vector>

namespace tarn {

/// A cursor over binary data that someone else owns. Going past the end raises EReadError, which says where, and moves
/// nothing.
class TByteReader {
public:
    /// `origin` is where the data begins in what messages count bytes of, the file as a rule.
    explicit TByteReader(std::string_view data, uint64_t origin = 0) : FData(data), FOrigin(origin) {}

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
            ThrowReadError(size);
    }

    void Require(uint64_t count, uint64_t itemSize) const
    {
        if (itemSize != 0 && count > Remaining() / itemSize)
            ThrowReadError(count * itemSize);
    }

    void Seek(uint64_t position);
    void Skip(uint64_t size) { ReadBytes(size); }

    std::string_view ReadBytes(uint64_t size)
    {
        Require(size);
        FPosition += size;
        return {FData.data() + FPosition - size, size};
    }

    /// The next `size` bytes, as a reader that counts bytes as this one does.
    TByteReader ReadPart(uint64_t size)
    {
        const uint64_t origin = FOrigin + FPosition;
        return TByteReader(ReadBytes(size), origin);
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
    /// `size` is a count of bytes, which may exceed what a size_t holds.
    [[noreturn]] void ThrowReadError(uint64_t size) const;

    std::string_view FData;
    uint64_t FOrigin;
    size_t FPosition = 0;
};

} // namespace tarn
