/*
 * Compile-time addresses of the project's web pages; the views point at literals, which last for
 * the whole run.
 */
#pragma once

#include <string_view>

namespace tarn {

constexpr std::string_view EngineWebAddress = "https://tarn.example.org/";
constexpr std::string_view ViewerWebAddress = "https://tarn.example.org/marlo3d";
constexpr std::string_view DonationWebAddress = "https://tarn.example.org/donate";

} // namespace tarn
