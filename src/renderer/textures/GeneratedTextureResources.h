#pragma once

#include "base/SaidOnce.h"
#include "renderer/textures/TextureResource.h"
#include "transform/render/RenderingCamera.h"

namespace tarn {

class TAbstractPunctualLightNode;
class TAbstractViewpointNode;
class TGLRenderToTexture;
class TGeneratedCubeMapTextureNode;
class TGeneratedShadowMapNode;
class TRenderedTextureNode;
class TX3DRendererShape;

/// A texture that the engine renders itself. Updating one that could not be prepared does nothing.
class TGeneratedTextureResource : public TTextureResource {
public:
    explicit TGeneratedTextureResource(TTextureType type);
    ~TGeneratedTextureResource() override;

protected:
    void Unprepare() override;

    /// A framebuffer on the texture, yet to be opened.
    void CreateFramebuffer(uint32_t width, uint32_t height, uint32_t target);
    /// Draws all of a flat texture.
    void RenderInto(TRenderFromViewFunction render, TRenderTarget target, const TViewVectors& view,
                    const TMatrix4& projection);

    std::unique_ptr<TGLRenderToTexture> FRenderToTexture;
    bool FNeedsMipmaps = false;
};

class TRenderedTextureResource : public TGeneratedTextureResource {
public:
    explicit TRenderedTextureResource(TRenderedTextureNode& node)
        : TGeneratedTextureResource(TTextureType::tt2D), FNode(node)
    {}

    /// The viewpoint may be null. The shape, which shows the texture, is the mirror of a ViewpointMirror.
    void Update(TRenderFromViewFunction render, float projectionNear, float projectionFar,
                TAbstractViewpointNode* currentViewpoint, const std::optional<TViewVectors>& cameraView,
                TX3DRendererShape& shapeForViewpointMirror);

private:
    void PrepareCore(const TTarnRenderOptions& renderOptions) override;

    TRenderedTextureNode& FNode;
};

class TGeneratedCubeMapTextureResource : public TGeneratedTextureResource {
public:
    explicit TGeneratedCubeMapTextureResource(TGeneratedCubeMapTextureNode& node)
        : TGeneratedTextureResource(TTextureType::ttCubeMap), FNode(node)
    {}

    void Update(TRenderFromViewFunction render, float projectionNear, float projectionFar, const TVector3& cubeMiddle);

private:
    void PrepareCore(const TTarnRenderOptions& renderOptions) override;

    TGeneratedCubeMapTextureNode& FNode;
};

class TGeneratedShadowMapResource : public TGeneratedTextureResource {
public:
    explicit TGeneratedShadowMapResource(TGeneratedShadowMapNode& node)
        : TGeneratedTextureResource(TTextureType::tt2D), FNode(node)
    {}

    /// Whether the options ask for variance shadow maps, and the context can make them.
    static bool ClassVarianceShadowMaps(const TTarnRenderOptions& renderOptions);

    void Update(TRenderFromViewFunction render, const TAbstractPunctualLightNode& light);

    std::optional<TTextureType> ShaderTextureType() const override { return std::nullopt; }
    /// Only binds, and warns that a shadow map is no texture for an appearance.
    bool Enable(const TAbstractSingleTextureNode& node, uint32_t textureUnit, TShader& shader,
                const TTextureEnv& env) override;

private:
    void PrepareCore(const TTarnRenderOptions& renderOptions) override;

    TGeneratedShadowMapNode& FNode;
    bool FVarianceShadowMaps = false;
    TSaidOnce FCannotEnableWarningDone;
};

} // namespace tarn
