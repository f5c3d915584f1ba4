#pragma once

#include "formats/collada/ColladaFiles.h"

namespace tarn {

class TX3DRootNode;

/// Adds to the root the library nodes and the visual scenes, hidden under switches, and the scene that is shown.
void ReadColladaScenes(const TColladaFile& file, TX3DRootNode& root);

} // namespace tarn
