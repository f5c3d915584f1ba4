#pragma once

#include "formats/gltf/import/ImportedScene.h"

namespace tarn {

class TAbstractInterpolatorNode;
class TTimeSensorNode;

enum class TGltfSamplerPath { gsTranslation, gsRotation, gsScale };

/// The nodes that one glTF animation became. They belong to the graph.
struct TGltfAnimation {
    struct TInterpolator {
        /// An OrientationInterpolator for a rotation, and else a PositionInterpolator.
        TAbstractInterpolatorNode* Node;
        /// The glTF node that it moves.
        TGltf::TIndex Target;
        TGltfSamplerPath Path;
    };

    TTimeSensorNode* TimeSensor = nullptr;
    std::vector<TInterpolator> Interpolators = {};
};

/// The names of the animations, by which a user plays them: each of its own, so that none is hidden by another of the
/// same name or of none. The first to bear a name keeps it.
std::vector<std::string> AnimationNames(std::span<const TGltf::TAnimation> animations);

/// Adds to the root a time sensor of that name, and for each channel an interpolator with its routes.
TGltfAnimation ReadAnimation(const TGltf::TAnimation& source, const TGltfImportedScene& scene, const std::string& name);

} // namespace tarn
