#pragma once

#include <cstdint>

namespace tarn {

enum class TTextureUpdate : uint8_t {
    upNone,
    upNextFrameOnly,
    upAlways,
};

/// The role of a texture that the engine renders itself: tells the renderer when to render it again.
class TGeneratedTextureFunctionality {
public:
    /// The node's field "update".
    virtual TTextureUpdate TextureUpdate() const = 0;
    virtual void SetTextureUpdate(TTextureUpdate update) = 0;

    bool NeedsUpdate() const
    {
        const TTextureUpdate update = TextureUpdate();
        return update == TTextureUpdate::upNextFrameOnly ||
               (update == TTextureUpdate::upAlways && InternalUpdateNeeded);
    }

    /// For the renderer, after it has rendered the texture.
    void PostUpdate()
    {
        if (TextureUpdate() == TTextureUpdate::upNextFrameOnly)
            SetTextureUpdate(TTextureUpdate::upNone);
        InternalUpdateNeeded = false;
    }

    /// Set by the scene when a change may have altered what the texture shows.
    bool InternalUpdateNeeded = false;
    /// Free for the renderer, to remember the state of the world that it last looked at.
    uint64_t InternalLastStateId = 0;

protected:
    ~TGeneratedTextureFunctionality() = default;
};

} // namespace tarn
