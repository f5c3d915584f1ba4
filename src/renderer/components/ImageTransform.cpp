/*
 * Shows an image on a rectangle of two triangles inside a scene of its own. The constructor builds
 * the node graph once, and the setters then change its nodes in place. URL, colour and material
 * changes go through UpdateMaterialNode, while whatever affects size, placement or repetition goes
 * through UpdateCoordinates, which loads the image to learn its size. Filter, alpha and mipmap
 * changes touch nodes directly and must then tell the scene.
 */
#include "renderer/components/ImageTransform.h"

#include "base/component/Property.h"
#include "images/Image.h"
#include "math/persistent/ValueProperties.h"
#include "renderer/Scene.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"

namespace tarn {

const TComponentClass& TTarnImageTransform::StaticClass()
{
    using T = TTarnImageTransform;
    static const auto description = DescribeComponent<T, TTarnTransform>({
        Property<&T::SmoothScaling, &T::SetSmoothScaling>("SmoothScaling").WithDefault(true).Basic(),
        Property<&T::AlphaChannel, &T::SetAlphaChannel>("AlphaChannel").WithDefault(TAutoAlphaChannel::acAuto).Basic(),
        Property<&T::Url, &T::SetUrl>("Url").Basic(),
        Property<&T::UrlNormalMap, &T::SetUrlNormalMap>("UrlNormalMap").Basic(),
        Property<&T::Mipmaps, &T::SetMipmaps>("Mipmaps").WithDefault(false).Basic(),
        Property<&T::PreciseCollisions, &T::SetPreciseCollisions>("PreciseCollisions").WithDefault(false).Basic(),
        Property<&T::Material, &T::SetMaterial>("Material").WithDefault(TPrimitiveMaterial::pmUnlit).Basic(),
        SubComponentProperty<&T::RenderOptions>("RenderOptions").Basic(),
        VectorProperty<&T::Pivot, &T::SetPivot>("PivotPersistent", {0.5f, 0.5f}).Basic(),
        VectorProperty<&T::Size, &T::SetSize>("SizePersistent").Basic(),
        VectorProperty<&T::RepeatImage, &T::SetRepeatImage>("RepeatImagePersistent", {1, 1}).Basic(),
        VectorProperty<&T::Shift, &T::SetShift>("ShiftPersistent").Basic(),
        ColorProperty<&T::Color, &T::SetColor>("ColorPersistent", {1, 1, 1, 1}).Basic(),
    });
    return description;
}

TTarnImageTransform::TTarnImageTransform()
    : FScene(Create<TTarnScene>()), FRoot(MakeNode<TX3DRootNode>()), FAppearance(MakeNode<TAppearanceNode>()),
      FShape(MakeNode<TShapeNode>()), FTextureProperties(MakeNode<TTexturePropertiesNode>()),
      FCoordinates(MakeNode<TCoordinateNode>()), FTexCoords(MakeNode<TTextureCoordinateNode>()),
      FUrlMonitoring(Bind<&TTarnImageTransform::ReloadUrl>(this)),
      FUrlNormalMapMonitoring(Bind<&TTarnImageTransform::ReloadUrlNormalMap>(this))
{
    FScene.SetTransient();
    Add(FScene);

    FTextureProperties->SetMinificationFilter(TAutoMinificationFilter::minDefault);
    FTextureProperties->SetMagnificationFilter(TAutoMagnificationFilter::magDefault);
    FTextureProperties->SetBoundaryModeS(TBoundaryMode::bmClampToEdge);
    FTextureProperties->SetBoundaryModeT(TBoundaryMode::bmClampToEdge);
    // The GUI flag is the reverse of Mipmaps; SetMipmaps keeps the same rule.
    FTextureProperties->SetGuiTexture(!FMipmaps);
    FAppearance->SetAlphaMode(TAlphaMode::amAuto);

    // Four corners at zero keep the triangle indices valid until UpdateCoordinates places them.
    FCoordinates->SetPoint(std::vector<TVector3>(4));
    FTexCoords->SetPoint(std::vector<TVector2>(4));
    auto triangles = MakeNode<TIndexedTriangleSetNode>();
    // The triangles share the diagonal from corner 0 to corner 2, so UpdateCoordinates must list
    // the corners in order around the rectangle.
    triangles->SetIndex({0, 1, 2, 0, 2, 3});
    triangles->SetCoord(FCoordinates);
    triangles->SetTexCoord(FTexCoords);
    // Not solid, so the image is seen from behind too.
    triangles->SetSolid(false);

    FShape->SetAppearance(FAppearance);
    FShape->SetGeometry(triangles);
    FShape->SetVisible(false);
    FRoot->AddChildren(FShape);

    // Both textures share one properties node, so filters and boundary modes apply to the image
    // and the normal map alike.
    FBaseTexture.Node->SetTextureProperties(FTextureProperties);
    FNormalMapTexture.Node->SetTextureProperties(FTextureProperties);
    UpdateMaterialNode();
    FScene.Load(FRoot);
}

TTarnImageTransform::~TTarnImageTransform()
{
    // The monitors hold callbacks into this object, so they are finished before it goes.
    FUrlMonitoring.Finish();
    FUrlNormalMapMonitoring.Finish();
}

void TTarnImageTransform::SetUrl(std::string url)
{
    if (url == FBaseTexture.Url)
        return;
    // Comes before the updates below, which read the texture's URL: no other line here gives that
    // field its new value.
    FUrlMonitoring.ChangeUrl(FBaseTexture.Url, std::move(url));
    FBaseTexture.LoadedDirectly = false;
    UpdateMaterialNode();
    UpdateCoordinates();
}

// The normal map has no say in size or visibility: UpdateCoordinates looks at the base texture
// alone, so a normal map without a base image shows nothing.
void TTarnImageTransform::SetUrlNormalMap(std::string url)
{
    if (url == FNormalMapTexture.Url)
        return;
    FUrlNormalMapMonitoring.ChangeUrl(FNormalMapTexture.Url, std::move(url));
    FNormalMapTexture.LoadedDirectly = false;
    UpdateMaterialNode();
    UpdateCoordinates();
}

void TTarnImageTransform::ReloadUrl()
{
    // Setting the same URL again returns early, so the reload passes through an empty one. The
    // copy is needed because that step clears the field.
    std::string url = FBaseTexture.Url;
    SetUrl({});
    SetUrl(std::move(url));
}

void TTarnImageTransform::ReloadUrlNormalMap()
{
    std::string url = FNormalMapTexture.Url;
    SetUrlNormalMap({});
    SetUrlNormalMap(std::move(url));
}

void TTarnImageTransform::LoadFromImage(std::shared_ptr<const TEncodedImage> image)
{
    // Must come before LoadedDirectly is set, since a URL change resets that flag to false.
    SetUrl({});
    FBaseTexture.LoadedDirectly = true;
    UpdateMaterialNode();
    FBaseTexture.Node->LoadFromImage(std::move(image));
    // Comes last, because the size of the rectangle is read from the image just loaded.
    UpdateCoordinates();
}

void TTarnImageTransform::SetPivot(const TVector2& pivot)
{
    if (std::exchange(FPivot, pivot) != pivot)
        UpdateCoordinates();
}

void TTarnImageTransform::SetSize(const TVector2& size)
{
    if (std::exchange(FSize, size) != size)
        UpdateCoordinates();
}

void TTarnImageTransform::SetRepeatImage(const TVector2& repeat)
{
    if (std::exchange(FRepeatImage, repeat) != repeat)
        UpdateCoordinates();
}

void TTarnImageTransform::SetShift(const TVector2& shift)
{
    if (std::exchange(FShift, shift) != shift)
        UpdateCoordinates();
}

void TTarnImageTransform::SetColor(const TTarnColor& color)
{
    if (std::exchange(FColor, color) != color)
        UpdateMaterialNode();
}

void TTarnImageTransform::SetMaterial(TPrimitiveMaterial material)
{
    if (std::exchange(FMaterial, material) != material)
        UpdateMaterialNode();
}

void TTarnImageTransform::SetSmoothScaling(bool smooth)
{
    if (std::exchange(FSmoothScaling, smooth) == smooth)
        return;
    FTextureProperties->SetMinificationFilter(smooth ? TAutoMinificationFilter::minDefault
                                                     : TAutoMinificationFilter::minNearest);
    FTextureProperties->SetMagnificationFilter(smooth ? TAutoMagnificationFilter::magDefault
                                                      : TAutoMagnificationFilter::magNearest);
    // Textures are prepared again only when the scene hears of a change.
    FScene.ChangedAll();
}

void TTarnImageTransform::SetAlphaChannel(TAutoAlphaChannel alpha)
{
    if (std::exchange(FAlphaChannel, alpha) == alpha)
        return;
    // Indexed by the enum's value, so the entries must keep the order of TAutoAlphaChannel: the
    // value 2, for example, picks amMask.
    constexpr TAlphaMode modes[] = {TAlphaMode::amAuto, TAlphaMode::amOpaque, TAlphaMode::amMask, TAlphaMode::amBlend};
    FAppearance->SetAlphaMode(modes[static_cast<size_t>(alpha)]);
    FScene.ChangedAll();
}

void TTarnImageTransform::SetMipmaps(bool mipmaps)
{
    if (std::exchange(FMipmaps, mipmaps) == mipmaps)
        return;
    FTextureProperties->SetGuiTexture(!mipmaps);
    FScene.ChangedAll();
}

void TTarnImageTransform::SetPreciseCollisions(bool precise)
{
    FPreciseCollisions = precise;
    // The child scene holds the geometry, so it is the one that has to know.
    FScene.SetPreciseCollisions(precise);
}

TTarnRenderOptions& TTarnImageTransform::RenderOptions() const
{
    return FScene.RenderOptions();
}

void TTarnImageTransform::SetEffects(std::span<TEffectNode* const> effects)
{
    FScene.SetEffects(effects);
}

TNodeRef TTarnImageTransform::InternalBuildNodeInside() const
{
    // A copy, so the exported graph does not share nodes that later setters change.
    return DeepCopy(*FRoot);
}

void TTarnImageTransform::UpdateMaterialNode()
{
    CommonUpdateMaterialNode(FMaterial, FColor, *FAppearance, FBaseTexture, FNormalMapTexture);
}

void TTarnImageTransform::UpdateCoordinates()
{
    // The image is read now, not at the first drawing, so that its size is known.
    TImageTextureNode& texture = *FBaseTexture.Node;
    texture.SetIsTextureLoaded(true);
    const bool hasImage = texture.IsTextureImage();
    FShape->SetVisible(hasImage);
    if (!hasImage) {
        // Without an image the shape is hidden, and the size and corners go back to zero, so
        // nothing remains of an earlier image.
        FImageWidth = FImageHeight = 0;
        FCoordinates->SetPoint(std::vector<TVector3>(4));
        FTexCoords->SetPoint(std::vector<TVector2>(4));
        return;
    }

    const TEncodedImage& image = *texture.TextureImage();
    FImageWidth = image.Width();
    FImageHeight = image.Height();
    float width = static_cast<float>(FImageWidth);
    float height = static_cast<float>(FImageHeight);
    // A zero in FSize means that the side is not given. For an image of 200 by 100 pixels, a size
    // of (50, 0) gives 50 by 25, (0, 50) gives 100 by 50, and (0, 0) keeps one unit per pixel. If
    // both are given, the proportions of the image are ignored.
    if (FSize.X != 0 && FSize.Y != 0) {
        width = FSize.X;
        height = FSize.Y;
    } else if (FSize.X != 0) {
        // The height is scaled first, while width still holds the image's own width.
        height *= FSize.X / width;
        width = FSize.X;
    } else if (FSize.Y != 0) {
        width *= FSize.Y / height;
        height = FSize.Y;
    }

    // The pivot is a fraction of one copy of the image, and repeats grow from there towards +X and
    // +Y. With a width of 200 and a pivot of 0.5, one copy spans -100 to 100, and a repeat of 2
    // spans -100 to 300.
    const float x0 = -width * FPivot.X, y0 = -height * FPivot.Y;
    const float x1 = width * (FRepeatImage.X - FPivot.X), y1 = height * (FRepeatImage.Y - FPivot.Y);
    FCoordinates->SetPoint({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
    // Texture coordinates start at the shift and run for the number of repeats: a shift of 0.25
    // with a repeat of 2 goes from 0.25 to 2.25.
    const TVector2 s0t0 = FShift, s1t1 = FShift + FRepeatImage;
    FTexCoords->SetPoint({s0t0, {s1t1.X, s0t0.Y}, s1t1, {s0t0.X, s1t1.Y}});

    // Wrapping is used only where coordinates may leave the range 0 to 1. Otherwise clamping keeps
    // smooth filtering from mixing in pixels of the opposite edge.
    const auto boundary = [](float shift, float repeat) {
        return shift != 0 || repeat > 1 ? TBoundaryMode::bmRepeat : TBoundaryMode::bmClampToEdge;
    };
    // Each axis is decided by itself, so an image repeated only in X still clamps in Y.
    FTextureProperties->SetBoundaryModeS(boundary(FShift.X, FRepeatImage.X));
    FTextureProperties->SetBoundaryModeT(boundary(FShift.Y, FRepeatImage.Y));
}

} // namespace tarn
