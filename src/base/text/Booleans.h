#pragma once

#include <string_view>

namespace tarn {

/// A truth value as logs and reports write it.
constexpr std::string_view TrueOrFalse(bool value)
{
    return value ? "True" : "False";
}

} // namespace tarn
