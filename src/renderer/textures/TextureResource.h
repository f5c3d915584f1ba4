#pragma once

#include "renderer/cache/TextureCache.h"
#include "renderer/shaders/ShaderFeatures.h"
#include "x3d/graph/RendererResource.h"

namespace tarn {

class TAbstractSingleTextureNode;
class TAbstractTextureNode;
class TShader;
class TTarnRenderOptions;

/// What `minDefault` and `magDefault` come to when the render options leave the choice open too.
inline TMinificationFilter InternalDefaultMinificationFilter = TMinificationFilter::minLinearMipmapLinear;
inline TMagnificationFilter InternalDefaultMagnificationFilter = TMagnificationFilter::magLinear;

/// Does nothing in a context with a single unit.
void ActiveTexture(uint32_t textureUnit);
/// For the fixed-function pipeline; elsewhere it does nothing.
void DisableTexture(uint32_t textureUnit);

/// What OpenGL has of one texture node, which owns it. A MultiTexture has none: its textures have their own.
class TTextureResource : public TInternalRendererResource {
public:
    explicit TTextureResource(TTextureType type) : FType(type) {}

    /// What the framebuffer or the texture's size makes impossible gives a warning, and leaves nothing to bind.
    void Prepare(const TTarnRenderOptions& renderOptions);

    /// 0 when there is no texture.
    virtual uint32_t GLName() const { return FTexture ? FTexture->GLName.Get() : 0; }
    /// The sampler that reads it as a colour; none for a shadow map.
    virtual std::optional<TTextureType> ShaderTextureType() const { return FType; }

    /// False when there is no texture.
    bool Bind(uint32_t textureUnit) const;
    /// Binds it, and has the shader combine it with the colour so far. `node` is the owner.
    virtual bool Enable(const TAbstractSingleTextureNode& node, uint32_t textureUnit, TShader& shader,
                        const TTextureEnv& env);

protected:
    virtual void PrepareCore(const TTarnRenderOptions&) {}
    virtual void Unprepare() { FTexture.Reset(); }

    /// Warns when they are not.
    static bool CheckCubeMapsSupported(const TAbstractTextureNode& node);

    TTextureReference FTexture;

private:
    TTextureType FType;
};

/// The resources as they hang on nodes. Each function takes null for a node.
class TTextureResources {
public:
    /// Null for a node that is not prepared.
    static TTextureResource* Get(const TAbstractTextureNode* node);
    /// Gives the node its resource unless it has one. Null for a node with nothing to show, and for a MultiTexture,
    /// whose textures are prepared in its place.
    static TTextureResource* Prepare(const TTarnRenderOptions& renderOptions, TAbstractTextureNode* node);
    static void Unprepare(TAbstractTextureNode* node);
    static bool Bind(const TAbstractTextureNode* node, uint32_t textureUnit);
};

} // namespace tarn
