#pragma once

#include "base/UndoList.h"
#include "x3d/write/WriterNames.h"

namespace tarn {

/// VRML 97 and X3D 3 show a texture of colour in place of the diffuse colour of its Material, and a texture with alpha
/// in place of its transparency, where X3D 4 multiplies them. While this guard lives, a Material under such a texture
/// holds what shows the texture as the version read did, when written in one that multiplies: a white diffuse colour,
/// no transparency. A Material shared with nodes that need it unchanged stays as it is, and the appearances that need
/// the change are given a copy in `inPlace`. No change is reported, and the graph must be left alone meanwhile.
/// Textures are read only where the material would change, their headers where their format allows.
class TTexturedMaterialsGuard {
public:
    TTexturedMaterialsGuard(TX3DNode& graph, const TX3DVersion& read, const TX3DVersion& written,
                            TNodesInPlace& inPlace);
    TTexturedMaterialsGuard(const TTexturedMaterialsGuard&) = delete;
    TTexturedMaterialsGuard& operator=(const TTexturedMaterialsGuard&) = delete;

private:
    TUndoList FUndo;
};

} // namespace tarn
