/*
 * Keeps a background node in step with the component's properties and builds from it the renderer
 * that draws it. A setter that changes a colour, angle or image asks for an update, which runs at
 * once or, while loading, is put off so that Loaded does one rebuild for the changes made
 * meanwhile. An update drops the old renderer, rewrites the node's colours, angles and URLs, and
 * creates a new renderer from the node. Rotation is the exception: the node does not hold it, so
 * it goes straight to the renderer, and again to each new one.
 */
#include "renderer/components/Background.h"

#include "base/component/Property.h"
#include "math/persistent/ValueProperties.h"
#include "renderer/background/BackgroundRenderer.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/nodes/environmentaleffects/BackgroundNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/tarnengine/EffectNode.h"

#include <numbers>

namespace tarn {
namespace {

constexpr float HalfPi = std::numbers::pi_v<float> / 2;

// An empty URL gives an empty list, not a list with one empty string, so a side without an image
// has no URL at all.
std::vector<std::string> UrlList(const std::string& url)
{
    return url.empty() ? std::vector<std::string>() : std::vector<std::string>{url};
}

} // namespace

const TComponentClass& TTarnBackground::StaticClass()
{
    using T = TTarnBackground;
    // The defaults here repeat the initial values of the fields in the header, so change both
    // together.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::TextureNegativeZ, &T::SetTextureNegativeZ>("TextureNegativeZ").Basic(),
        Property<&T::TexturePositiveZ, &T::SetTexturePositiveZ>("TexturePositiveZ").Basic(),
        Property<&T::TexturePositiveY, &T::SetTexturePositiveY>("TexturePositiveY").Basic(),
        Property<&T::TextureNegativeY, &T::SetTextureNegativeY>("TextureNegativeY").Basic(),
        Property<&T::TextureNegativeX, &T::SetTextureNegativeX>("TextureNegativeX").Basic(),
        Property<&T::TexturePositiveX, &T::SetTexturePositiveX>("TexturePositiveX").Basic(),
        // No default: a sharp horizon, 0, is saved too.
        Property<&T::SmoothEquator, &T::SetSmoothEquator>("SmoothEquator").Basic(),
        ColorProperty<&T::SkyTopColor, &T::SetSkyTopColor>("SkyTopColorPersistent", {0.33f, 0.33f, 1}).Basic(),
        ColorProperty<&T::SkyEquatorColor, &T::SetSkyEquatorColor>("SkyEquatorColorPersistent", {1, 1, 1}).Basic(),
        ColorProperty<&T::GroundBottomColor, &T::SetGroundBottomColor>("GroundBottomColorPersistent").Basic(),
        ColorProperty<&T::GroundEquatorColor, &T::SetGroundEquatorColor>("GroundEquatorColorPersistent",
                                                                         {0.5f, 0.5f, 0.5f})
            .Basic(),
        RotationProperty<&T::Rotation, &T::SetRotation>("RotationPersistent", {0, 1, 0, 0}).Basic(),
    });
    return description;
}

TTarnBackground::TTarnBackground() : FNode(MakeNode<TBackgroundNode>())
{
    UpdateRenderer();
}

TTarnBackground::~TTarnBackground()
{
    // Goes through the effects of FNode, so it must run while the node still lives, and before the
    // renderer goes.
    DetachEffects();
    FRenderer.reset();
}

void TTarnBackground::SetSkyTopColor(const TTarnColorRGB& color)
{
    if (std::exchange(FSkyTopColor, color) != color)
        RequestUpdate();
}

void TTarnBackground::SetSkyEquatorColor(const TTarnColorRGB& color)
{
    if (std::exchange(FSkyEquatorColor, color) != color)
        RequestUpdate();
}

void TTarnBackground::SetGroundBottomColor(const TTarnColorRGB& color)
{
    if (std::exchange(FGroundBottomColor, color) != color)
        RequestUpdate();
}

void TTarnBackground::SetGroundEquatorColor(const TTarnColorRGB& color)
{
    if (std::exchange(FGroundEquatorColor, color) != color)
        RequestUpdate();
}

void TTarnBackground::SetSmoothEquator(float angle)
{
    if (std::exchange(FSmoothEquator, angle) != angle)
        RequestUpdate();
}

// The side is an index from 0 to 5 into FTextures, in the order that the accessors fix: -Z, +Z,
// -X, +X, -Y, +Y. UpdateRenderer reads the images back through those accessors.
void TTarnBackground::SetTexture(size_t side, std::string url)
{
    if (url != FTextures[side]) {
        FTextures[side] = std::move(url);
        RequestUpdate();
    }
}

void TTarnBackground::SetRotation(const TVector4& rotation)
{
    // The new value is stored even without a renderer; UpdateRenderer then hands it to the next
    // one.
    if (std::exchange(FRotation, rotation) != rotation && FRenderer)
        FRenderer->UpdateRotation(rotation);
}

void TTarnBackground::SetEffects(std::span<TEffectNode* const> effects)
{
    // Must come before the node gets its new list, since DetachEffects finds the old effects
    // through the node.
    DetachEffects();
    FNode->SetEffects({effects.begin(), effects.end()});
    RequestUpdate();
}

// The turn comes from FRotation, but colours and images come from the node, so changes made during
// loading show in the copy only after Loaded has run.
TNodePtr<TTransformNode> TTarnBackground::InternalBuildNode() const
{
    auto transform = MakeNode<TTransformNode>();
    transform->SetRotation(FRotation);
    // A deep copy leaves our own node out of the exported graph, where it would otherwise be
    // shared.
    transform->AddChildren(DeepCopy(*FNode));
    return transform;
}

const TBackgroundNode& TTarnBackground::InternalBackgroundNode() const
{
    return *FNode;
}

void TTarnBackground::Loaded()
{
    TTarnComponent::Loaded();
    if (FPendingUpdate)
        UpdateRenderer();
}

void TTarnBackground::RequestUpdate()
{
    if (IsLoading())
        FPendingUpdate = true;
    else
        UpdateRenderer();
}

void TTarnBackground::DetachEffects()
{
    for (TX3DNode* effect : FNode->Effects())
        effect->UnregisterScene();
}

void TTarnBackground::UpdateRenderer()
{
    // The old renderer's private scene held the effects.
    DetachEffects();
    FRenderer.reset();

    // Sky angles count from straight up and ground angles from straight down, as in X3D, so HalfPi
    // is the horizon for both. Each colour list has one entry more than its angles, the first
    // colour standing at the pole.
    if (FSmoothEquator <= 0) {
        FNode->SetSkyColor({FSkyTopColor, FSkyEquatorColor});
        FNode->SetGroundColor({FGroundBottomColor, FGroundEquatorColor});
        FNode->SetSkyAngle({HalfPi});
        FNode->SetGroundAngle({HalfPi});
    } else {
        // The ground reaches half the band above the horizon, and turns into the sky's colour across the band.
        const float half = FSmoothEquator / 2;
        // With the angle at 0.025, half is 0.0125: the sky reaches its equator colour 0.0125 above
        // the horizon, and the ground blends from 0.0125 below it to 0.0125 above it. Both end at
        // the same height in the same colour, so no seam shows.
        FNode->SetSkyColor({FSkyTopColor, FSkyEquatorColor});
        FNode->SetGroundColor({FGroundBottomColor, FGroundEquatorColor, FSkyEquatorColor});
        FNode->SetSkyAngle({HalfPi - half});
        FNode->SetGroundAngle({HalfPi - half, HalfPi + half});
    }

    // The renderer's cube has its back side at +Z: so the image that looks along -Z is the back one.
    FNode->SetBackUrl(UrlList(TextureNegativeZ()));
    FNode->SetFrontUrl(UrlList(TexturePositiveZ()));
    FNode->SetLeftUrl(UrlList(TextureNegativeX()));
    FNode->SetRightUrl(UrlList(TexturePositiveX()));
    FNode->SetBottomUrl(UrlList(TextureNegativeY()));
    FNode->SetTopUrl(UrlList(TexturePositiveY()));

    // Comes after all the writes to the node, because the renderer is made from what the node
    // holds now.
    FRenderer = CreateBackgroundRenderer(*FNode);
    if (FRenderer)
        FRenderer->UpdateRotation(FRotation);
    FPendingUpdate = false;
}

} // namespace tarn
