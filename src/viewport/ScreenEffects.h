#pragma once

#include "glbase/GLName.h"
#include "ui/UserInterface.h"

#include <memory>

namespace tarn {

class TAbstractChildNode;
class TGLRenderToTexture;
class TGLSLProgram;
class TTarnRootTransform;
class TTarnScene;
class TVertexArrayObject;
class TX3DRootNode;

/// A control whose own drawing and that of its children go through a chain of screen effects: each effect reads the
/// picture that the one before it made, and the last draws onto the screen.
///
/// The effects are the ScreenEffect nodes added to it, which live in a small scene of its own with its own time, and
/// then those that a descendant adds. Where effects cannot work (fixed function, no usable texture size, no depth
/// textures for an effect that needs depth), the control draws directly.
class TTarnScreenEffects : public TTarnUserInterface {
    TARN_COMPONENT

    TTarnScreenEffects();
    ~TTarnScreenEffects() override;

    /// Normally a ScreenEffect node. The same node may be added twice.
    void AddScreenEffect(TAbstractChildNode& node);
    void RemoveScreenEffect(TAbstractChildNode& node);

    /// Off: the control behaves as if it had no effects.
    bool ScreenEffectsEnable = true;
    /// How fast the time of the effects runs.
    float ScreenEffectsTimeScale = 1;

    /// The effects that can be used now: those of the nodes come first.
    size_t ScreenEffectsCount();
    bool ScreenEffectsNeedDepth();
    TGLSLProgram& ScreenEffect(size_t index);

    /// Null until the first effect is added.
    TTarnScene* ScreenEffectsScene() const { return FScene; }

    void Update(float secondsPassed, bool& handleInput) override;
    void BeforeRender() override;
    void Render() override;
    void RenderOverChildren() override;
    void GLContextClose() override;

protected:
    /// The control's own drawing, which the effects receive.
    virtual void RenderWithoutScreenEffects() {}

    /// Effects of a descendant, after those of the nodes.
    virtual size_t InternalExtraScreenEffectsCount() { return 0; }
    virtual TGLSLProgram& InternalExtraGetScreenEffects(size_t index);
    virtual bool InternalExtraScreenEffectsNeedDepth() { return false; }

    /// Whether this frame goes through the textures.
    bool RenderScreenEffects() const { return FRenderScreenEffects; }

    /// Builds the programs of the effects' scene.
    void PrepareResources();

private:
    void CreateScene();
    void BeginRenderToTexture(const TRectangle& rect);
    void CreateTextures(const TRectangle& rect);
    void FreeTextures();
    void RenderEffect(TGLSLProgram& program);
    void ContextClosing();

    TTarnScene* FScene = nullptr;
    TX3DRootNode* FRoot = nullptr;
    TTarnRootTransform* FWorld = nullptr;
    struct TPreparing;
    std::unique_ptr<TPreparing> FPreparing;

    TGLTexture FDestination;
    TGLTexture FSource;
    TGLTexture FDepth;
    uint32_t FTarget = 0;
    std::unique_ptr<TGLRenderToTexture> FRenderToTexture;
    uint32_t FTextureWidth = 0;
    uint32_t FTextureHeight = 0;
    TGLBuffer FQuadBuffer;
    std::unique_ptr<TVertexArrayObject> FQuadArray;

    size_t FCountForFrame = 0;
    bool FNeedDepthForFrame = false;
    bool FRenderScreenEffects = false;
};

} // namespace tarn
