#pragma once

#include "base/component/Component.h"
#include "math/Color.h"
#include "x3d/graph/NodePtr.h"

#include <memory>
#include <span>
#include <string>

namespace tarn {

class TBackgroundNode;
class TBackgroundRenderer;
class TEffectNode;
class TTransformNode;

/// A sky and a ground of colour bands, with an optional panorama of six images around them, that a viewport draws
/// behind its world in place of a background of its main scene.
class TTarnBackground : public TTarnComponent {
    TARN_COMPONENT

    TTarnBackground();
    ~TTarnBackground() override;

    const TTarnColorRGB& SkyTopColor() const { return FSkyTopColor; }
    void SetSkyTopColor(const TTarnColorRGB& color);
    const TTarnColorRGB& SkyEquatorColor() const { return FSkyEquatorColor; }
    void SetSkyEquatorColor(const TTarnColorRGB& color);
    const TTarnColorRGB& GroundBottomColor() const { return FGroundBottomColor; }
    void SetGroundBottomColor(const TTarnColorRGB& color);
    const TTarnColorRGB& GroundEquatorColor() const { return FGroundEquatorColor; }
    void SetGroundEquatorColor(const TTarnColorRGB& color);

    /// The height, in radians, of the band around the horizon in which the ground's colour turns into the sky's; 0 or
    /// less for a sharp horizon.
    float SmoothEquator() const { return FSmoothEquator; }
    void SetSmoothEquator(float angle);

    /// Image URLs of the panorama, each named for the side of the cube that it looks along; empty for none.
    const std::string& TextureNegativeZ() const { return FTextures[0]; }
    void SetTextureNegativeZ(std::string url) { SetTexture(0, std::move(url)); }
    const std::string& TexturePositiveZ() const { return FTextures[1]; }
    void SetTexturePositiveZ(std::string url) { SetTexture(1, std::move(url)); }
    const std::string& TextureNegativeX() const { return FTextures[2]; }
    void SetTextureNegativeX(std::string url) { SetTexture(2, std::move(url)); }
    const std::string& TexturePositiveX() const { return FTextures[3]; }
    void SetTexturePositiveX(std::string url) { SetTexture(3, std::move(url)); }
    const std::string& TextureNegativeY() const { return FTextures[4]; }
    void SetTextureNegativeY(std::string url) { SetTexture(4, std::move(url)); }
    const std::string& TexturePositiveY() const { return FTextures[5]; }
    void SetTexturePositiveY(std::string url) { SetTexture(5, std::move(url)); }

    /// An axis and an angle that turns the whole background. Changing it keeps the renderer.
    const TVector4& Rotation() const { return FRotation; }
    void SetRotation(const TVector4& rotation);

    void SetEffects(std::span<TEffectNode* const> effects);

    /// What draws the background as it is now. Null only while loading changes it.
    TBackgroundRenderer* InternalBackgroundRenderer() const { return FRenderer.get(); }
    /// The node that stands for the background in an exported file: a turned copy of ours.
    TNodePtr<TTransformNode> InternalBuildNode() const;
    const TBackgroundNode& InternalBackgroundNode() const;

    void Loaded() override;

private:
    void SetTexture(size_t side, std::string url);
    /// At once, or once loading ends.
    void RequestUpdate();
    void UpdateRenderer();
    void DetachEffects();

    TNodePtr<TBackgroundNode> FNode;
    std::unique_ptr<TBackgroundRenderer> FRenderer;
    bool FPendingUpdate = false;
    TTarnColorRGB FSkyTopColor{0.33f, 0.33f, 1};
    TTarnColorRGB FSkyEquatorColor{1, 1, 1};
    TTarnColorRGB FGroundBottomColor{0, 0, 0};
    TTarnColorRGB FGroundEquatorColor{0.5f, 0.5f, 0.5f};
    std::string FTextures[6];
    float FSmoothEquator = 0.025f;
    TVector4 FRotation{0, 1, 0, 0};
};

} // namespace tarn
