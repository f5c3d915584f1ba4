#pragma once

#include <string>
#include <typeinfo>

namespace tarn {

/// The name of a class as its declaration spells it, without namespaces. For messages.
std::string TypeName(const std::type_info& type);

} // namespace tarn
