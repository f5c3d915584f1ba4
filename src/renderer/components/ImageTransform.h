#pragma once

#include "base/url/FileMonitor.h"
#include "images/AlphaChannel.h"
#include "renderer/components/PrimitiveMaterial.h"
#include "scene/export/BuildNode.h"
#include "transform/Transform.h"

#include <memory>
#include <span>

namespace tarn {

class TAppearanceNode;
class TCoordinateNode;
class TEffectNode;
class TEncodedImage;
class TShapeNode;
class TTarnRenderOptions;
class TTarnScene;
class TTextureCoordinateNode;
class TX3DRootNode;
class TTexturePropertiesNode;

/// An image on a rectangle in the XY plane: by default one world unit for each pixel, centred on the origin. It
/// follows its file: when the file changes, the image is read again.
class TTarnImageTransform : public TTarnTransform, public TNodeExportable {
    TARN_COMPONENT

    TTarnImageTransform();
    ~TTarnImageTransform() override;

    const std::string& Url() const { return FBaseTexture.Url; }
    void SetUrl(std::string url);
    const std::string& UrlNormalMap() const { return FNormalMapTexture.Url; }
    void SetUrlNormalMap(std::string url);
    /// Shows this image until Url is set again, even to the same value.
    void LoadFromImage(std::shared_ptr<const TEncodedImage> image);

    /// The point of the image at the origin, as fractions of its size.
    const TVector2& Pivot() const { return FPivot; }
    void SetPivot(const TVector2& pivot);
    /// The shown size of one image; a 0 follows the other side's aspect ratio, and (0, 0) the image's pixels.
    const TVector2& Size() const { return FSize; }
    void SetSize(const TVector2& size);
    /// How many times the image repeats across the rectangle, which grows with it.
    const TVector2& RepeatImage() const { return FRepeatImage; }
    void SetRepeatImage(const TVector2& repeat);
    /// Added to the texture coordinates.
    const TVector2& Shift() const { return FShift; }
    void SetShift(const TVector2& shift);

    const TTarnColor& Color() const { return FColor; }
    void SetColor(const TTarnColor& color);
    TPrimitiveMaterial Material() const { return FMaterial; }
    void SetMaterial(TPrimitiveMaterial material);
    /// Linear filtering, or the nearest pixel.
    bool SmoothScaling() const { return FSmoothScaling; }
    void SetSmoothScaling(bool smooth);
    TAutoAlphaChannel AlphaChannel() const { return FAlphaChannel; }
    void SetAlphaChannel(TAutoAlphaChannel alpha);
    bool Mipmaps() const { return FMipmaps; }
    void SetMipmaps(bool mipmaps);

    bool PreciseCollisions() const { return FPreciseCollisions; }
    void SetPreciseCollisions(bool precise);
    TTarnRenderOptions& RenderOptions() const;
    void SetEffects(std::span<TEffectNode* const> effects);

    /// Of the image shown, in pixels; 0 without one.
    uint32_t ImageWidth() const { return FImageWidth; }
    uint32_t ImageHeight() const { return FImageHeight; }

    TNodeRef InternalBuildNodeInside() const override;

private:
    void ReloadUrl();
    void ReloadUrlNormalMap();
    void UpdateMaterialNode();
    void UpdateCoordinates();

    TTarnScene& FScene;
    TNodePtr<TX3DRootNode> FRoot;
    TNodePtr<TAppearanceNode> FAppearance;
    TNodePtr<TShapeNode> FShape;
    TNodePtr<TTexturePropertiesNode> FTextureProperties;
    TNodePtr<TCoordinateNode> FCoordinates;
    TNodePtr<TTextureCoordinateNode> FTexCoords;
    TMaterialTexture FBaseTexture;
    TMaterialTexture FNormalMapTexture;
    TVector2 FPivot{0.5f, 0.5f};
    TVector2 FSize;
    TVector2 FRepeatImage{1, 1};
    TVector2 FShift;
    TTarnColor FColor{1, 1, 1, 1};
    bool FSmoothScaling = true;
    TAutoAlphaChannel FAlphaChannel = TAutoAlphaChannel::acAuto;
    bool FMipmaps = false;
    bool FPreciseCollisions = false;
    TPrimitiveMaterial FMaterial = TPrimitiveMaterial::pmUnlit;
    uint32_t FImageWidth = 0;
    uint32_t FImageHeight = 0;
    TUrlMonitoring FUrlMonitoring;
    TUrlMonitoring FUrlNormalMapMonitoring;
};

} // namespace tarn
