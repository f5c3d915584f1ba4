#pragma once

#include <initializer_list>
#include <string>

namespace tarn {

/// The values as a little-endian file stores them.
template <class T>
std::string Packed(std::initializer_list<T> values)
{
    return {reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(T)};
}

} // namespace tarn
