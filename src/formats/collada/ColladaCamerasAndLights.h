#pragma once

#include "formats/collada/ColladaDocument.h"

// Neither reader fails: a number that cannot be read leaves the default of its field.

namespace tarn {

/// A group of a viewpoint and a NavigationInfo; empty, after a warning, for a camera of an unknown kind.
TNodeRef ReadColladaCamera(TDOMElement camera, const TColladaDocument& document);

/// Null, after a warning, for a light of an unknown kind.
TNodeRef ReadColladaLight(TDOMElement light, const TColladaDocument& document);

} // namespace tarn
