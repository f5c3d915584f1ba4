#pragma once

#include <functional>
#include <map>
#include <string>

namespace tarn {

class TShape;

/// Gives the name by which the author of a model knows a shape; empty when it has none.
using TPlaceholderName = std::function<std::string(const TShape& shape)>;
using TPlaceholderNames = std::map<std::string, TPlaceholderName, std::less<>>;

/// By the program that wrote the model. It holds "x3dshape" and "blender"; an application may add others.
TPlaceholderNames& PlaceholderNames();

} // namespace tarn
