#pragma once

#include "math/Matrix.h"
#include "x3d/graph/NodePtr.h"

#include <optional>

namespace tarn {

class TAbstractLightNode;
class TAbstractPunctualLightNode;
class TTarnSceneCore;

/// What shadow volumes need to know of a scene as a whole. Each answer is kept until it is invalidated.
class TSceneShadowVolumes {
public:
    explicit TSceneShadowVolumes(TTarnSceneCore& scene) : FScene(scene) {}

    /// Of the first active light that has "shadowVolumes" and "shadowVolumesMain", in the scene's coordinates: its
    /// location with W = 1, or its direction with W = 0.
    std::optional<TVector4> MainLight();
    /// Whether `MainLight` has found this node. A change of its location or direction needs no invalidation.
    bool IsMainLight(const TAbstractLightNode& light) const;
    void InvalidateMainLight() { FMainLight.reset(); }
    /// A node above the light moved.
    void LightMoved(const TAbstractLightNode& light);

    /// Whether the shapes, though open each, are closed together.
    bool DetectedWholeSceneManifold(bool forceRecalculation);

    /// Forgets both answers.
    void Invalidate();

private:
    struct TMainLight {
        /// Null when the scene has none.
        TNodePtr<TAbstractPunctualLightNode> Node;
        TMatrix4 Transform;
    };

    TMainLight FindMainLight() const;
    bool DetectWholeSceneManifold() const;

    TTarnSceneCore& FScene;
    std::optional<TMainLight> FMainLight;
    std::optional<bool> FWholeSceneManifold;
};

} // namespace tarn
