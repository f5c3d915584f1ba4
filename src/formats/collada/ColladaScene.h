#pragma once

#include "formats/collada/ColladaLibraries.h"

namespace tarn {

class TX3DRootNode;

/// Adds to the root the library nodes and the visual scenes, hidden under switches, and the scene that is shown.
void ReadColladaScenes(TDOMElement collada, const TColladaDocument& document, const TColladaLibraries& libraries,
                       TX3DRootNode& root);

} // namespace tarn
