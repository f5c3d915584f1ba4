#pragma once

#include <string>

namespace tarn {

/// The bytes of an XML file as UTF-8, their encoding told from how they begin. They are not copied when they are
/// UTF-8 already, which is also assumed for an encoding that we do not know.
std::string XMLToUtf8(std::string bytes);

} // namespace tarn
