#pragma once

#include <string>
#include <string_view>

namespace tarn {

/// The absolute name of a file that is kept with the tests, given from the tests folder: "images/data/corners.png".
std::string FixturePath(std::string_view name);

} // namespace tarn
