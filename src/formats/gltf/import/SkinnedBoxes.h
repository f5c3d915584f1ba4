#pragma once

#include "formats/gltf/import/Animations.h"

namespace tarn {

class TSkinNode;

/// A skinned shape leaves the box of its rest pose. This tries each animation on the shapes of the skin, and adds to
/// the root the triggers that give a shape the box of an animation when that starts.
void CalculateSkinnedShapesBoundingBoxes(TSkinNode& skin, const TGltf::TSkin& source, const TGltfImportedScene& scene,
                                         std::span<const TGltfAnimation> animations);

} // namespace tarn
