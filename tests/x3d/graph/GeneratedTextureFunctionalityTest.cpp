#include "x3d/graph/GeneratedTextureFunctionality.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using enum TTextureUpdate;

struct TTexture final : TGeneratedTextureFunctionality {
    TTextureUpdate TextureUpdate() const override { return Update; }
    void SetTextureUpdate(TTextureUpdate update) override { Update = update; }

    TTextureUpdate Update = upNone;
};

/// Plays four frames, with a change in the scene before the third; "x" where the texture is rendered.
std::string RenderedFrames(TTextureUpdate update)
{
    TTexture texture;
    texture.Update = update;
    std::string frames;
    for (const bool sceneChanged : {false, false, true, false}) {
        texture.InternalUpdateNeeded |= sceneChanged;
        frames += texture.NeedsUpdate() ? "x" : ".";
        if (texture.NeedsUpdate())
            texture.PostUpdate();
    }
    return frames;
}

TEST(GeneratedTexture, IsRenderedAsItsFieldSays)
{
    EXPECT_EQ(RenderedFrames(upNone), "....");
    EXPECT_EQ(RenderedFrames(upNextFrameOnly), "x...");
    EXPECT_EQ(RenderedFrames(upAlways), "..x.");
}

} // namespace
} // namespace tarn
