#pragma once

#include <vector>

namespace tarn {

class TAbstractBindableNode;
class TTarnSceneCore;
class TX3DRootNode;

/// Fills the scene's empty shape tree from the graph, and tells the scene's parts of the lights, sensors and viewpoints
/// that it meets. Every choice of a Switch and every level of an LOD gets its shapes.
///
/// Returns, in order, the nodes that are to be bound if nothing of their kind is. Binding sends events, which must
/// find the tree whole.
std::vector<TAbstractBindableNode*> BuildShapeTree(TTarnSceneCore& scene, TX3DRootNode& root);

} // namespace tarn
