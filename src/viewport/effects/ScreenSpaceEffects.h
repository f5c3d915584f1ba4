#pragma once

#include "viewport/effects/GLSLScreenEffect.h"

namespace tarn {

class TTarnViewport;

/// The screen-space ambient occlusion or reflections of a viewport: an effect that reads the depth and the camera.
class TScreenSpaceEffect : public TGLSLScreenEffect {
public:
    enum class TKind { Occlusion, Reflections };

    TScreenSpaceEffect(TKind kind, TTarnViewport& viewport);

    bool SetupUniforms(uint32_t& boundTextureUnits) override;

private:
    TKind FKind;
    TTarnViewport& FViewport;
};

/// Made once in a context, on the first frame that wants it. A failure to build it switches the viewport's flag off.
class TScreenSpaceEffectSlot {
public:
    TScreenSpaceEffectSlot(TScreenSpaceEffect::TKind kind) : FKind(kind) {}

    /// Null when it could not be made.
    TScreenSpaceEffect* Initialize(TTarnViewport& viewport, bool& enabled);
    TScreenSpaceEffect* Effect() const { return FEffect.get(); }
    void GLContextClose();

private:
    TScreenSpaceEffect::TKind FKind;
    std::unique_ptr<TScreenSpaceEffect> FEffect;
    bool FInitialized = false;
};

} // namespace tarn
