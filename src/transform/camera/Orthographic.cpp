/*
 * Keeps the settings of the orthographic projection and turns them, with the size of a viewport,
 * into the visible rectangle. The setters store through the camera's SetParameter, which reports a
 * visible change only when the value differs. Dimensions fills in missing sizes, applies scale and
 * origin, and corrects the aspect last. The rectangle of the last projection comes back through
 * InternalSetEffectiveRect.
 */
#include "transform/camera/Orthographic.h"

#include "base/Log.h"
#include "base/component/SerializationProcess.h"
#include "math/persistent/ValueProperties.h"
#include "transform/camera/Camera.h"

namespace tarn {

const TComponentClass& TTarnOrthographic::StaticClass()
{
    using T = TTarnOrthographic;
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::Width, &T::SetWidth>("Width").WithDefault(0).Basic(),
        Property<&T::Height, &T::SetHeight>("Height").WithDefault(0).Basic(),
        VectorProperty<&T::Origin, &T::SetOrigin>("OriginPersistent").Basic(),
    });
    return description;
}

void TTarnOrthographic::SetOrigin(const TVector2& origin)
{
    FCamera.SetParameter(FOrigin, origin);
}

void TTarnOrthographic::SetWidth(float width)
{
    FCamera.SetParameter(FWidth, width);
}

void TTarnOrthographic::SetHeight(float height)
{
    FCamera.SetParameter(FHeight, height);
}

void TTarnOrthographic::SetScale(float scale)
{
    // Setting the same scale again does not repeat the warning. The value is stored either way.
    if (scale != FScale && scale <= 0)
        WritelnWarning(
            "", "Orthographic projection scale (Camera.Orthographic.Scale) should be > 0, but is being set to {:.2f}",
            scale);
    FCamera.SetParameter(FScale, scale);
}

void TTarnOrthographic::SetStretch(bool stretch)
{
    FCamera.SetParameter(FStretch, stretch);
}

// A missing size is computed from the viewport's aspect: Height 10 in a viewport of 1600 x 800
// gives 20 x 10.
TVector2 TTarnOrthographic::UnscaledSize(float viewportWidth, float viewportHeight) const
{
    if (FWidth == 0 && FHeight == 0)
        return {viewportWidth, viewportHeight};
    if (FWidth == 0)
        return {FHeight * viewportWidth / viewportHeight, FHeight};
    if (FHeight == 0)
        return {FWidth, FWidth * viewportHeight / viewportWidth};
    return {FWidth, FHeight};
}

TFloatRectangle TTarnOrthographic::Dimensions(float viewportWidth, float viewportHeight) const
{
    // The origin is a fraction of the scaled size, so it must be applied after the scale: a size
    // of 20 x 10 with origin (0.5, 0.5) puts the left-bottom corner at (-10, -5).
    const TVector2 size = UnscaledSize(viewportWidth, viewportHeight) * FScale;
    const TFloatRectangle rect = FloatRectangle(-FOrigin * size, size.X, size.Y);

    // A size that was derived from the viewport already has its aspect, so only two given sizes
    // can need the correction.
    const bool keepsAspect = FWidth != 0 && FHeight != 0 && !FStretch;
    return keepsAspect ? InternalFieldOfView(rect, viewportWidth, viewportHeight) : rect;
}

void TTarnOrthographic::InternalSetEffectiveRect(const TFloatRectangle& rect)
{
    FEffectiveRect = rect;
    // First() is asked last, so that a valid rectangle does not use up the single warning.
    if ((rect.Width <= 0 || rect.Height <= 0) && FWarnedOfEffectiveSize.First())
        WritelnWarning("",
                       "Orthographic projection effective width and height (calculated based on "
                       "Camera.Orthographic.Width,Height,Scale and viewport size) should be > 0, but are {:.2f} x "
                       "{:.2f} (further warnings about it will be supressed, to not spam log)",
                       rect.Width, rect.Height);
}

void TTarnOrthographic::CustomSerialization(TSerializationProcess& process)
{
    TTarnComponent::CustomSerialization(process);

    // Only old designs have it.
    float scale = 1;
    // The false keeps the value from being written again. A design without it leaves the 1, and
    // nothing is upgraded.
    process.ReadWriteSingle("Scale", scale, false);
    if (SameValue(scale, 1))
        return;

    // Multiplying two zeros would change nothing, so there is no size that could take over the
    // scale.
    if (FWidth == 0 && FHeight == 0)
        return WritelnWarning(
            "",
            "Deprecated TTarnOrthographic.Scale value {:.2f} will be lost. Set to non-zero "
            "TTarnOrthographic.Width or TTarnOrthographic.Height to control the viewport field of view",
            scale);

    WritelnWarning("",
                   "Upgrading deprecated TTarnOrthographic.Scale {:.2f} to just multiply TTarnOrthographic.Width and "
                   "TTarnOrthographic.Height. Width x Height: old {:.2f} x {:.2f} -> new {:.2f} x {:.2f}.",
                   scale, FWidth, FHeight, FWidth * scale, FHeight * scale);
    // A size of 0 stays 0 and still follows from the other: 0 x 10 with scale 2 becomes 0 x 20,
    // which doubles the view along both axes.
    SetWidth(FWidth * scale);
    SetHeight(FHeight * scale);
}

} // namespace tarn
