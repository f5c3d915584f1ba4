#pragma once

#include "x3d/graph/NodePtr.h"

#include <string>
#include <string_view>

namespace tarn {

class TTarnSceneLoadOptions;
class TX3DRootNode;

/// How the warning for a file that was read only in part begins.
constexpr std::string_view SkippedRestWarning = "Error when reading, will skip the rest of X3D file";

/// Reads a file of classic X3D, VRML or Inventor. An error in a statement is a warning, and the graph has the
/// statements before it; an error in the header throws `EX3DClassicReadError`, and packed data `EGzipCompressed`.
TNodePtr<TX3DRootNode> LoadX3DClassicInternal(std::string_view bytes, const std::string& baseUrl,
                                              const TTarnSceneLoadOptions* options = nullptr);

} // namespace tarn
