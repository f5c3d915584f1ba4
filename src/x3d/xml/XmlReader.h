#pragma once

#include "x3d/Errors.h"
#include "x3d/graph/NodePtr.h"

#include <string>

namespace tarn {

class TDOMElement;
class TTarnSceneLoadOptions;
class TX3DRootNode;

/// Well-formed XML that is not X3D.
struct EX3DXmlError : EX3DError {
    using EX3DError::EX3DError;
};

/// A statement that is the USE of a name that cannot be used there.
struct EX3DXmlNotAllowedError : EX3DXmlError {
    using EX3DXmlError::EX3DXmlError;
};

/// Reads a file of X3D in the XML encoding. An error in its structure throws; an attribute or element that cannot be
/// used is skipped with a warning.
TNodePtr<TX3DRootNode> LoadX3DXmlInternal(std::string bytes, const std::string& baseUrl,
                                          const TTarnSceneLoadOptions* options = nullptr);

/// The same for an <X3D> element, which may stand inside a file of another format.
TNodePtr<TX3DRootNode> LoadX3DXmlInternalFromElement(TDOMElement x3d, const std::string& baseUrl);

} // namespace tarn
