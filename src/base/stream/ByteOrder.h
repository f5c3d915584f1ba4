#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace tarn {

static_assert(std::endian::native == std::endian::little, "Binary files are read and written as they lie in memory");

template <class T>
concept PlainValue = std::is_trivially_copyable_v<T>;

template <class T>
constexpr T SwapEndian(T value) requires std::is_arithmetic_v<T>
{
    auto bytes = std::bit_cast<std::array<char, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<T>(bytes);
}

/// The little-endian value that lies at an address of any alignment.
template <PlainValue T>
T LoadValue(const void* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

/// The memory of a vector, array or span of plain values.
template <class TList>
std::string_view BytesOf(const TList& list)
{
    return {reinterpret_cast<const char*>(std::data(list)), std::size(list) * sizeof(*std::data(list))};
}

} // namespace tarn
