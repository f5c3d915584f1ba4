#pragma once

#include "base/SaidOnce.h"
#include "transform/render/RenderingCamera.h"

#include <unordered_set>

namespace tarn {

class TGLShape;
class TShape;
class TTarnScene;
struct TGeneratedTextureUse;

/// Keeps the cube maps, shadow maps and rendered textures of a scene up to date.
class TGeneratedTexturesUpdater {
public:
    explicit TGeneratedTexturesUpdater(TTarnScene& scene) : FScene(scene) {}

    bool IsEmpty() const;

    /// Renders those that need it. The scene must be in a world, and must not be rebuilt meanwhile.
    void Update(TRenderFromViewFunction render, float projectionNear, float projectionFar);

    /// Whether the shape stays out of the texture that is being rendered, if any is.
    bool Avoids(TGLShape& shape) const;

    void InvalidateAll();
    void InvalidateRenderedTextures();

private:
    struct TWorldRendering {
        TRenderFromViewFunction Render;
        float ProjectionNear;
        float ProjectionFar;
    };

    void NoteWorldChanges(const TGeneratedTextureUse& use) const;

    /// These tell whether they rendered.
    bool UpdateCubeMap(const TGeneratedTextureUse& use, const TWorldRendering& world);
    bool UpdateShadowMap(const TGeneratedTextureUse& use, const TWorldRendering& world);
    bool UpdateRenderedTexture(const TGeneratedTextureUse& use, const TWorldRendering& world);

    TTarnScene& FScene;
    const TShape* FAvoidShapeRendering = nullptr;
    bool FAvoidNonShadowCasterRendering = false;
    /// The number of the update under way: no event reaches the nodes meanwhile.
    uint64_t FUpdate = 0;
    /// Only compared.
    TSaidOnceEach<const void*> FWarnedShadowMaps;
};

} // namespace tarn
