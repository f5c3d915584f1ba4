#pragma once

#include "formats/collada/ColladaDocument.h"

// Neither reader fails: a number that cannot be read leaves the default of its field.

namespace tarn {

/// A group, named `name`, of a viewpoint and a NavigationInfo; empty, after a warning, for a camera of an unknown kind.
/// Each instance of a camera gets its own, as a viewpoint cannot be bound at two places. The camera's own <asset> says
/// how it stands to `outer`, the frame of the node that instances it.
TNodeRef ReadColladaCamera(TDOMElement camera, const std::string& name, const TColladaDocument& document,
                           const TColladaFrame& outer);

/// Null, after a warning, for a light of an unknown kind.
TNodeRef ReadColladaLight(TDOMElement light, const TColladaDocument& document);

} // namespace tarn
