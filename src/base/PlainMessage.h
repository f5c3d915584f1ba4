#pragma once

#include <exception>
#include <string>

namespace tarn {

/// The error as a user reads it: its message alone, which the class's name only stands in for when it is empty.
/// The log keeps ExceptMessage, with the class.
std::string PlainMessage(const std::exception& error);

} // namespace tarn
