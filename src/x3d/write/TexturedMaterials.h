#pragma once

#include "base/UndoList.h"
#include "x3d/write/WriterNames.h"

#include <memory>
#include <string>

namespace tarn {

class TTexturedMaterials;

/// VRML 97 and X3D 3 show a texture of colour in place of the diffuse colour of its Material, and a texture with alpha
/// in place of its transparency, where X3D 4 multiplies them. While this guard lives, after `Apply`, a Material under
/// such a texture holds what shows the texture as the version read did, when written in one that multiplies: a white
/// diffuse colour, no transparency. A Material shared with nodes that need it unchanged stays as it is, and the
/// appearances that need the change are given a copy in `inPlace`. No change is reported, and the graph must be left
/// alone meanwhile. Textures are read only where the material would change or colours of vertices lie under them,
/// their headers where their format allows.
///
/// The older versions also leave out the colours of vertices under a texture of colour, which X3D 4 multiplies by it,
/// and what the prototype's interface gives can be changed in no Material. Where such a case comes, the version read
/// can be kept only by an older version written: `OlderVersionNeeded` says why, and `Apply` changes nothing.
class TTexturedMaterialsGuard {
public:
    TTexturedMaterialsGuard(TX3DNode& graph, const TX3DVersion& read, const TX3DVersion& written);
    TTexturedMaterialsGuard(const TTexturedMaterialsGuard&) = delete;
    TTexturedMaterialsGuard& operator=(const TTexturedMaterialsGuard&) = delete;
    ~TTexturedMaterialsGuard();

    /// Empty where the version written can show the textures as the version read did.
    const std::string& OlderVersionNeeded() const;
    void Apply(TNodesInPlace& inPlace);

private:
    std::unique_ptr<TTexturedMaterials> FMaterials;
    TUndoList FUndo;
};

/// "VRML 97", or "X3D 4.1" and the like.
std::string VersionName(const TX3DVersion& version);

} // namespace tarn
