#pragma once

#include "base/Errors.h"
#include "x3d/io/Encoding.h"

// Whole files of VRML and X3D. The options may be null; their generator and source stay in the meta data of a root
// that is written as X3D.

namespace tarn {

class TOutputStream;
class TTarnSceneSaveOptions;
class TX3DNode;
class TX3DRootNode;

/// Writes in the version that the root was read in; any other node, and a root that has none, in the default version.
void InternalSaveVrmlX3D(TX3DNode& node, TOutputStream& out, const TTarnSceneSaveOptions* options,
                         TX3DEncoding encoding);

void SaveX3DClassic(TX3DRootNode& root, TOutputStream& out, const TTarnSceneSaveOptions* options);

/// A model that the XML encoding cannot hold. The message says what the user can do instead.
struct EX3DXmlCannotHold : EShortErrorMessage {
    using EShortErrorMessage::EShortErrorMessage;
};

/// These two turn a root of VRML into one of X3D first.
void SaveX3DClassicForceX3D(TX3DRootNode& root, TOutputStream& out, const TTarnSceneSaveOptions* options);
/// Throws `EX3DXmlCannotHold` for a root of VRML 1.0 or Inventor, before anything is written.
void SaveX3DXml(TX3DRootNode& root, TOutputStream& out, const TTarnSceneSaveOptions* options);

} // namespace tarn
