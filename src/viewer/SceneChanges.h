#pragma once

#include "base/EnumSet.h"

namespace tarn {

class TTarnScene;
class TX3DRootNode;

/// Repairs of a badly authored model, made on its graph.
enum class TSceneChange {
    /// Normals are left to the renderer.
    scNoNormals,
    /// Back faces are drawn.
    scNoSolidObjects,
    /// Faces are triangulated as if they were concave.
    scNoConvexFaces,
    /// The contents of inlined files become part of the model.
    scConvertInlines,
};
using TSceneChanges = TEnumSet<TSceneChange>;

/// Makes the changes, in the order of TSceneChange, on the whole graph, inactive parts too.
void ChangeNode(TSceneChanges changes, TX3DRootNode& root);
/// The same on the graph of a scene, which is then rebuilt. Nothing for no changes or no graph.
void ChangeScene(TSceneChanges changes, TTarnScene& scene);

} // namespace tarn
