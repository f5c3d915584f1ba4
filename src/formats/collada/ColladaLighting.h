#pragma once

#include "formats/collada/ColladaLibraries.h"

namespace tarn {

class TX3DRootNode;

/// What the lights of the scene that is shown say of the whole model, once it is read: a scene of its own lights is lit
/// by them alone, without the viewer's headlight, and the ambient lights show the ambient colours of the surfaces
/// alone, also where a surface has no diffuse colour. A scene without lights keeps the headlight, so that it is seen.
void ApplyColladaLights(TX3DRootNode& root, const TColladaLibraries& libraries, const TColladaDocument& document);

} // namespace tarn
