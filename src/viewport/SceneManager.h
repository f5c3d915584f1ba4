#pragma once

#include "viewport/navigation/AutoNavigationViewport.h"

namespace tarn {

class TTarnSceneManager;

/// The viewports that show the world of a scene manager. It does not own them: each one added shows that world, and
/// each one removed gets an empty world of its own.
class TTarnViewportList {
public:
    explicit TTarnViewportList(TTarnSceneManager& sceneManager) : FSceneManager(sceneManager) {}

    void Add(TTarnViewport& viewport);
    void Remove(TTarnViewport& viewport);
    bool Contains(const TTarnViewport& viewport) const;
    size_t Count() const { return FViewports.size(); }
    TTarnViewport& operator[](size_t index) const { return *FViewports.at(index); }

private:
    void ViewportFreed(TTarnComponent& viewport);

    TTarnSceneManager& FSceneManager;
    /// Each watches its viewport, which leaves the list when it goes.
    std::vector<TObserver<TTarnViewport>> FObservers;
    std::vector<TTarnViewport*> FViewports;
};

/// Deprecated: a viewport that fills its parent, places its camera and navigation from the main scene, and shares its
/// world with the viewports of its list.
class TTarnSceneManager : public TTarnAutoNavigationViewport {
    TARN_COMPONENT

    TTarnSceneManager();
    ~TTarnSceneManager() override;

    /// Whether the scene manager itself is one of its viewports, and draws.
    bool DefaultViewport() const { return FDefaultViewport; }
    void SetDefaultViewport(bool value);

    TTarnViewportList& Viewports() { return FViewports; }

    // These are the world's.

    TTarnCamera* MainCamera() const { return Items().MainCamera(); }
    void SetMainCamera(TTarnCamera* camera) { Items().SetMainCamera(camera); }
    void SetMainScene(TTarnScene* scene) { Items().SetMainScene(scene); }
    TUseHeadlight UseHeadlight() const { return Items().UseHeadlight; }
    void SetUseHeadlight(TUseHeadlight value) { Items().UseHeadlight = value; }
    TAbstractLightNode& HeadlightNode() const { return Items().HeadlightNode(); }
    void SetHeadlightNode(TNodePtr<TAbstractLightNode> node) { Items().SetHeadlightNode(std::move(node)); }
    const TBox3D& MoveLimit() const { return Items().MoveLimit; }
    void SetMoveLimit(const TBox3D& box) { Items().MoveLimit = box; }
    TPhysicsProperties& PhysicsProperties() const { return Items().PhysicsProperties(); }
    float TimeScale() const { return Items().TimeScale; }
    void SetTimeScale(float value) { Items().TimeScale = value; }
    /// That of the camera, which must exist.
    TVector3 GravityUp() const { return Camera()->GravityUp(); }

    void Render() override;
    void RenderOverChildren() override;

private:
    bool FDefaultViewport = true;
    TTarnViewportList FViewports{*this};
};

} // namespace tarn
