/*
 * Loads an image from a URL, or takes one from the caller, and draws it with the settings stored
 * here. The drawable image is either private or shared through the cache, and a flag tells which;
 * replacing it goes through ReplaceDrawableImage, which gives the cache reference back. Setters
 * store a value and report it through DoChange, while Draw hands the stored settings to the
 * drawable image just before using it. From constructor to destructor that image is not null, so
 * methods use it unchecked.
 */
#include "glbase/drawable/ImagePersistent.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/url/Uri.h"
#include "glbase/Primitives2D.h"
#include "glbase/drawable/DrawableImageCache.h"
#include "glbase/drawable/NineSlices.h"
#include "images/ImageFiles.h"
#include "math/persistent/ValueProperties.h"

namespace tarn {
namespace {

// For "icon@2x" the '@' is at 4 of 7 characters, so one character from 5 on is parsed and gives 2.
// As the name ends with 'x', '@' is not its last character and the length cannot wrap below zero.
// Names without a usable number, or starting with their only '@', give 1.
float ScaleInName(std::string_view url)
{
    const std::string name = DeleteUriExt(ExtractUriName(url));
    const size_t at = name.rfind('@');
    if (!name.ends_with('x') || at == std::string::npos || at == 0)
        return 1;

    const float scale = TryStrToFloatDot(name.substr(at + 1, name.size() - at - 2)).value_or(1);
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

uint32_t LimitToRegion(uint32_t imageSize, float regionSize)
{
    // The cast drops the fraction, so a region 10.7 wide in an image of 64 gives 10.
    return regionSize < imageSize ? static_cast<uint32_t>(regionSize) : imageSize;
}

void ShowProtectedSides(const TFloatRectangle& rect, const TVector4& screenCorners)
{
    // The last slice is the middle one. Its four sides are extended to the edges of `rect`, and
    // each pair of points makes one line: two vertical, then two horizontal.
    const TFloatRectangle middle = NineSlices(rect, FitCorners(screenCorners, rect)).back();
    const TVector2 ends[] = {{middle.Left, rect.Bottom},   {middle.Left, rect.Top()},   {middle.Right(), rect.Bottom},
                             {middle.Right(), rect.Top()}, {rect.Left, middle.Bottom},  {rect.Right(), middle.Bottom},
                             {rect.Left, middle.Top()},    {rect.Right(), middle.Top()}};
    DrawPrimitive2D(TPrimitiveMode::pmLines, ends, {1, 1, 0, 0.5f});
}

} // namespace

const TComponentClass& TTarnImagePersistent::StaticClass()
{
    using T = TTarnImagePersistent;
    // Built once, at the first call. The defaults must agree with the initial values of the fields
    // in the class.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::Url, &T::SetUrl>("Url").Basic(),
        Property<&T::Cache, &T::SetCache>("Cache").WithDefault(true),
        Property<&T::SmoothScaling, &T::SetSmoothScaling>("SmoothScaling").WithDefault(true),
        Property<&T::AlphaChannel, &T::SetAlphaChannel>("AlphaChannel").WithDefault(TAutoAlphaChannel::acAuto),
        Property<&T::Clip, &T::SetClip>("Clip").WithDefault(false),
        Property<&T::Rotation, &T::SetRotation>("Rotation").WithDefault(0),
        Property<&T::FlipHorizontal, &T::SetFlipHorizontal>("FlipHorizontal").WithDefault(false),
        Property<&T::FlipVertical, &T::SetFlipVertical>("FlipVertical").WithDefault(false),
        Property<&T::ProtectedSidesScaling, &T::SetProtectedSidesScaling>("ProtectedSidesScaling")
            .WithDefault(TProtectedSidesScaling::pssDefault),
        SubComponentProperty<&T::FProtectedSides>("ProtectedSides"),
        ColorProperty<&T::Color, &T::SetColor>("ColorPersistent", White),
        VectorProperty<&T::ClipLine, &T::SetClipLine>("ClipLinePersistent"),
        VectorProperty<&T::RotationCenter, &T::SetRotationCenter>("RotationCenterPersistent", {0.5f, 0.5f}),
        RectangleProperty<&T::Region, &T::SetRegion>("RegionPersistent", TFloatRectangle::Empty()),
    });
    return description;
}

TTarnImagePersistent::TTarnImagePersistent() : FUrlMonitoring(Bind<&TTarnImagePersistent::ReloadUrl>(this))
{
    SetSubComponent();
    FProtectedSides.OnChange = [this](TBorder&) { DoChange(); };
    ClearDrawableImage();
}

TTarnImagePersistent::~TTarnImagePersistent()
{
    // A cached image is held without ownership, so destroying the member alone would not give its
    // reference back.
    ReplaceDrawableImage({});
}

void TTarnImagePersistent::DoChange()
{
    if (OnChange)
        OnChange(*this);
}

void TTarnImagePersistent::SetUrl(std::string url)
{
    if (url == FUrl)
        return;

    // Loading comes first: if it throws, the URL, its scale and the monitoring still belong to the
    // old image. Nothing may be reread into a shared image here, as that one belongs to the old
    // URL.
    const bool loaded = LoadDrawableImage(url, FCache, false);
    FScaleFromUrl = ScaleInName(url);
    FUrlMonitoring.ChangeUrl(FUrl, std::move(url));
    if (loaded)
        DoChange();
}

void TTarnImagePersistent::ReloadUrl()
{
    if (FUrl.empty())
        return;

    // Asking the cache again would return the image it already holds, so a shared one is reread in
    // place and its other users get the new pixels too.
    LoadDrawableImage(FUrl, FCache, true);
    DoChange();
}

void TTarnImagePersistent::SetCache(bool cache)
{
    if (cache == FCache)
        return;

    if (!FUrl.empty())
        LoadDrawableImage(FUrl, cache, false);
    FCache = cache;
    if (!FUrl.empty())
        DoChange();
}

bool TTarnImagePersistent::LoadDrawableImage(const std::string& url, bool cache, bool rereadShared)
{
    try {
        // A new image is complete before ReplaceDrawableImage runs, so an error while making it
        // leaves the current one and its cache reference untouched.
        if (url.empty())
            ClearDrawableImage();
        else if (rereadShared && FDrawableImageFromCache)
            FDrawableImage->Load(LoadEncodedImage(url));
        else if (cache)
            ReplaceDrawableImage(&DrawableImageCache().LoadDrawableImage(url), true);
        else
            ReplaceDrawableImage(std::make_unique<TDrawableImage>(url, FSmoothScaling));
        return true;
    } catch (const EError& error) {
        if (!TarnDesignMode())
            throw;
        WritelnWarning("TTarnImagePersistent", "Failed to load image \"{}\": {}", UriDisplay(url),
                       ExceptMessage(error));
        ClearDrawableImage();
        return false;
    }
}

void TTarnImagePersistent::ReplaceDrawableImage(TMaybeOwned<TDrawableImage> image, bool fromCache)
{
    // The reference must go back while FDrawableImage still points to the old image; after the
    // assignment its address is lost.
    if (std::exchange(FDrawableImageFromCache, fromCache))
        DrawableImageCache().FreeDrawableImage(*FDrawableImage);
    FDrawableImage = std::move(image);
}

void TTarnImagePersistent::ClearDrawableImage()
{
    ReplaceDrawableImage(std::make_unique<TDrawableImage>(TImageRef(), FSmoothScaling));
}

void TTarnImagePersistent::SetImage(TImageRef image)
{
    // Compared before `image` is moved from. A different image for a shared drawable goes into a
    // new private one, which leaves the other users of the URL alone.
    const bool changes = image.Get() != Image();
    if (changes && FDrawableImageFromCache)
        ReplaceDrawableImage(std::make_unique<TDrawableImage>(std::move(image), FSmoothScaling));
    else
        FDrawableImage->SetImage(std::move(image));

    if (changes)
        DoChange();
}

void TTarnImagePersistent::ImageChanged()
{
    FDrawableImage->Load(Image());
    DoChange();
}

void TTarnImagePersistent::SetDrawableImage(TMaybeOwned<TDrawableImage> image)
{
    if (!image)
        throw EError("Cannot assign TTarnImagePersistent.DrawableImage to nil");

    // With the same pointer only the ownership can differ, so the cache flag stays and no change
    // is reported.
    if (image.Get() == FDrawableImage.Get()) {
        FDrawableImage = std::move(image);
        return;
    }
    ReplaceDrawableImage(std::move(image));
    DoChange();
}

uint32_t TTarnImagePersistent::Width() const
{
    return FRegion.IsEmpty() ? FDrawableImage->Width() : LimitToRegion(FDrawableImage->Width(), FRegion.Width);
}

uint32_t TTarnImagePersistent::Height() const
{
    return FRegion.IsEmpty() ? FDrawableImage->Height() : LimitToRegion(FDrawableImage->Height(), FRegion.Height);
}

void TTarnImagePersistent::SetRegion(const TFloatRectangle& region)
{
    // Empty rectangles all compare equal, yet an editor fills one in number by number.
    const auto numbers = [](const TFloatRectangle& r) { return TVector4(r.Left, r.Bottom, r.Width, r.Height); };
    // Going from (0, 0, 0, 0) to (0, 0, 32, 0) is reported, though both are empty.
    if (numbers(std::exchange(FRegion, region)) != numbers(region))
        DoChange();
}

void TTarnImagePersistent::SetSmoothScaling(bool smooth)
{
    // Must precede Change, which overwrites the old value compared here.
    if (smooth != FSmoothScaling)
        FDrawableImage->SetSmoothScaling(smooth);
    Change(FSmoothScaling, smooth);
}

/// The drawable image may be shared, so it is told anew before each draw.
void TTarnImagePersistent::ApplySettings(const TFloatRectangle& screenRect)
{
    TDrawableImage& image = *FDrawableImage;
    image.SetSmoothScaling(FSmoothScaling);
    image.SetClip(FClip);
    image.SetClipLine(FClipLine);
    image.SetRotation(FRotation);
    image.SetRotationCenter(FRotationCenter);
    image.SetAlpha(FAlphaChannel);
    image.SetColor(FColor);
    image.SetCustomShader(FCustomShader);

    // A screen rectangle 200 high and an image 50 high give a scale of 4. The height is not zero,
    // because Draw returns early for an empty image.
    const bool matchHeight = FProtectedSidesScaling == TProtectedSidesScaling::pssMatchHeight;
    image.SetScaleCorners(matchHeight ? screenRect.Height / image.Height() : FScaleCorners);
}

void TTarnImagePersistent::Draw(const TFloatRectangle& screenRect)
{
    TDrawableImage& image = *FDrawableImage;
    if (image.Rect().IsEmpty())
        return;

    ApplySettings(screenRect);
    // DrawFlipped needs a real rectangle, so an empty region is replaced by the whole image;
    // Draw3x3 takes the empty one as it is.
    if (!FProtectedSides.Exists())
        return image.DrawFlipped(screenRect, FRegion.IsEmpty() ? image.FloatRect() : FRegion, FFlipHorizontal,
                                 FFlipVertical);

    const TVector4 corners(FProtectedSides.TotalTop(), FProtectedSides.TotalRight(), FProtectedSides.TotalBottom(),
                           FProtectedSides.TotalLeft());
    image.Draw3x3(screenRect, corners, FRegion);
    if (TarnDesignMode() && InternalVisualizeProtectedSides)
        ShowProtectedSides(screenRect, corners * image.ScaleCorners());
}

void TTarnImagePersistent::DrawUiBegin(float scaleCorners)
{
    // There is room for one saved state, so the pairs must not nest: a second begin would
    // overwrite the saved handler with the empty one.
    FSaved = {std::exchange(OnChange, nullptr), FColor, FScaleCorners};
    FScaleCorners = scaleCorners;
}

void TTarnImagePersistent::DrawUiEnd()
{
    // Color and ScaleCorners are assigned directly and the handler returns last, so restoring
    // reports nothing. Other settings changed in between keep their new values.
    FColor = FSaved.Color;
    FScaleCorners = FSaved.ScaleCorners;
    OnChange = std::exchange(FSaved.OnChange, nullptr);
}

} // namespace tarn
