#pragma once

#include <string_view>

namespace tarn {

constexpr std::string_view EngineWebAddress = "https://tarn.example.org/";

} // namespace tarn
