/*
 * Shows a single image as a control. FContent holds the image and its drawing settings, and a
 * change it reports is passed on as a rectangle change of the control. PreferredSize takes the
 * size from the image or, when Stretch is on, can adapt the base's size to the image's
 * proportions. Render then draws the content into the resulting rectangle.
 */
#include "ui/controls/ImageControl.h"

#include "ui/controls/ControlHelpers.h"

namespace tarn {

using enum TProportionalScaling;

const TComponentClass& TTarnImageControl::StaticClass()
{
    using T = TTarnImageControl;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        SubComponentProperty<&T::FContent>("Content").Basic(),
        Property<&T::Stretch, &T::SetStretch>("Stretch").WithDefault(false).Basic(),
        Property<&T::ProportionalScaling, &T::SetProportionalScaling>("ProportionalScaling")
            .WithDefault(psNone)
            .Basic(),
        Property<&T::DetectScaleFromUrl, &T::SetDetectScaleFromUrl>("DetectScaleFromUrl").WithDefault(false),

        // The content saves these itself.
        Property<&T::Url, &T::SetUrl>("Url").NotStored().Basic(),
        Property<&T::AlphaChannel, &T::SetAlphaChannel>("AlphaChannel")
            .WithDefault(TAutoAlphaChannel::acAuto)
            .NotStored()
            .Basic(),
        Property<&T::SmoothScaling, &T::SetSmoothScaling>("SmoothScaling").WithDefault(true).NotStored().Basic(),
        Property<&T::Cache, &T::SetCache>("Cache").WithDefault(true).NotStored(),
        Property<&T::FlipHorizontal, &T::SetFlipHorizontal>("FlipHorizontal").WithDefault(false).NotStored().Basic(),
        Property<&T::FlipVertical, &T::SetFlipVertical>("FlipVertical").WithDefault(false).NotStored().Basic(),
        SubComponentProperty<&T::ProtectedSides>("ProtectedSides").NotStored().Basic(),
        Property<&T::Rotation, &T::SetRotation>("Rotation").WithDefault(0).NotStored().Basic(),
        Property<&T::Clip, &T::SetClip>("Clip").WithDefault(false).NotStored(),
        ColorProperty<&T::Color, &T::SetColor>("ColorPersistent", White).NotStored().Basic(),
        VectorProperty<&T::ClipLine, &T::SetClipLine>("ClipLinePersistent").NotStored(),
        VectorProperty<&T::RotationCenter, &T::SetRotationCenter>("RotationCenterPersistent", {0.5f, 0.5f}).NotStored(),
        RectangleProperty<&T::Region, &T::SetRegion>("RegionPersistent", TFloatRectangle::Empty()).NotStored().Basic(),
    });
    return description;
}

TTarnImageControl::TTarnImageControl()
{
    // Reported as a rectangle change because a new image may have another size.
    FContent.OnChange = [this](TTarnImagePersistent&) { VisibleChange(chRectangle); };
}

void TTarnImageControl::PreferredSize(float& width, float& height)
{
    TTarnUserInterface::PreferredSize(width, height);

    // With a scale of 2 from the URL, 200 pixels count as 100 units.
    const float pixelsPerUnit = FDetectScaleFromUrl ? FContent.ScaleFromUrl() : 1;
    const float imageWidth = FContent.Width() / pixelsPerUnit;
    const float imageHeight = FContent.Height() / pixelsPerUnit;
    if (!FStretch) {
        // Without Stretch the image alone sets the size, and the base's result is overwritten.
        width = imageWidth * UIScale();
        height = imageHeight * UIScale();
        return;
    }
    // An empty image has no proportions to keep, and the divisions below could be by zero.
    if (FProportionalScaling == psNone || FContent.Empty())
        return;

    // Compares width / height with the image's ratio by cross-multiplying, so nothing is divided.
    const bool widerThanImage = width * imageHeight > imageWidth * height;
    // psFit shrinks the side that is too long; otherwise the side that is too short grows until
    // the area is covered. For a 200 by 100 image in 300 by 100, psFit gives 200 by 100 and the
    // other mode 300 by 150.
    if (widerThanImage == (FProportionalScaling == psFit))
        width = imageWidth * height / imageHeight;
    else
        height = imageHeight * width / imageWidth;
}

void TTarnImageControl::GLContextOpen()
{
    TTarnUserInterface::GLContextOpen();
    FContent.DrawableImage().PrepareResources();
}

void TTarnImageControl::Render()
{
    TTarnUserInterface::Render();
    if (const TFloatRectangle rect = RenderRect(); !rect.IsEmpty())
        DrawUiImage(FContent, rect, UIScale());
}

TEditorResize TTarnImageControl::EditorAllowResize() const
{
    TEditorResize resize = TTarnUserInterface::EditorAllowResize();
    // The size follows the image while Stretch is off, so one set by hand would have no effect.
    if (!FStretch)
        resize.Forbid(true, true, "Turn on \"TTarnImageControl.Stretch\" to change size.");
    return resize;
}

} // namespace tarn
