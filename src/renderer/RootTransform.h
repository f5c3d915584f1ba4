#pragma once

#include "transform/AbstractRootTransform.h"
#include "x3d/graph/NodePtr.h"

namespace tarn {

class TAbstractLightNode;
class TTarnScene;

enum class TUseHeadlight { hlOn, hlOff, hlMainScene };

using TTarnSceneList = std::vector<TTarnScene*>;

/// The root of the world that a viewport shows.
class TTarnRootTransform : public TTarnAbstractRootTransform {
    TARN_COMPONENT

    TTarnRootTransform();
    ~TTarnRootTransform() override;

    /// The scene whose bound nodes drive the main camera and the headlight. Not owned; may be null.
    TTarnScene* MainScene() const;
    void SetMainScene(TTarnScene* scene);

    TUseHeadlight UseHeadlight = TUseHeadlight::hlMainScene;

    /// The headlight unless the main scene names another. A directional light until one is set.
    TAbstractLightNode& HeadlightNode();
    void SetHeadlightNode(TNodePtr<TAbstractLightNode> node);

    /// The one that shines now, or null.
    TAbstractLightNode* InternalHeadlight();

    /// The scenes whose lights shine on the whole world.
    const TTarnSceneList& InternalScenesCastGlobalLights() const { return FScenesCastGlobalLights; }
    void RegisterCastGlobalLights(TTarnScene& scene) { FScenesCastGlobalLights.push_back(&scene); }
    void UnregisterCastGlobalLights(TTarnScene& scene);

protected:
    void Loaded() override;
    TTriangleIgnoreFunc IgnoreTransparentItem() override;

private:
    void ListenTo(TTarnScene& scene);
    void MainSceneFreed(TTarnComponent& scene);

    template <TNotifyEvent TTarnCamera::*Event>
    void TellMainCamera(TTarnComponent& sender);

    TObserver<TTarnScene> FMainScene;
    TNodePtr<TAbstractLightNode> FHeadlightNode;
    TTarnSceneList FScenesCastGlobalLights;
};

} // namespace tarn
