#pragma once

#include "renderer/Scene.h"

namespace tarn {

/// A scene that keeps a model of the node cache warm: it shares the cached graph, and gives its reference back when
/// it goes.
class TSceneFromCache : public TTarnScene {
public:
    ~TSceneFromCache() override;

    /// Leaves the scene empty when the cache holds the URL already: whoever loaded it keeps it warm.
    void LoadFromCache(std::string_view url);

private:
    /// The cache's, with one reference that is ours.
    TX3DRootNode* FRootNodeFromCache = nullptr;
};

/// Lets the warm-up cache of the settings file list "scene" elements, each a model to load and prepare for drawing.
void InitializeWarmupCache();

} // namespace tarn
