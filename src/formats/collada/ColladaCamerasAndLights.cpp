#include "formats/collada/ColladaCamerasAndLights.h"

#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "x3d/Version.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/lighting/LightingNodes.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"
#include "x3d/nodes/navigation/OrthoViewpointNode.h"
#include "x3d/nodes/navigation/ViewpointNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {
namespace {

/// Nothing for text that is no number. Each value of a camera or a light has a default for which 0 would not do (a
/// field of view, a near plane, a cone) or is 0 itself, so a number that is infinite, not a number, or past the range
/// of a float keeps the default too, and is counted with the file's other such numbers.
std::optional<float> TryFloat(std::optional<TDOMElement> element, const TColladaDocument& document)
{
    const auto value = element ? TryStrToFloatDotOrNonFinite(Trim(element->TextContent())) : std::nullopt;
    if (!value)
        return std::nullopt;
    if (const auto number = static_cast<float>(*value); std::isfinite(number))
        return number;
    ++document.KeptDefaultCount(*element);
    return std::nullopt;
}

std::optional<float> ReadChildFloat(TDOMElement element, std::string_view name, const TColladaDocument& document)
{
    return TryFloat(element.TryChild(name), document);
}

/// A component that is infinite or not a number is read as 0, as in any other vector of the file.
std::optional<TVector3> ReadChildVector(TDOMElement element, std::string_view name, const TColladaDocument& document)
{
    const auto child = element.TryChild(name);
    if (!child)
        return std::nullopt;
    try {
        return ReadColladaVector<3>(*child, document);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

/// The shape of the window takes the place of a camera's aspect ratio.
void LeaveAspectRatio(TDOMElement projection)
{
    if (const auto aspectRatio = projection.TryChild("aspect_ratio"))
        aspectRatio->MarkAllRead();
}

/// What a camera gives for one side of its view spans the smaller side of the window, as the field of a viewpoint
/// does; where it gives both, the vertical one is taken. Its aspect ratio says only how the other side follows in a
/// window of the camera's own shape, and the window's shape takes its place: a view is not narrowed to a sliver of the
/// window, which a very wide camera would ask for.
void ReadProjection(TDOMElement perspective, TViewpointNode& viewpoint, float, const TColladaDocument& document)
{
    LeaveAspectRatio(perspective);
    auto degrees = ReadChildFloat(perspective, "yfov", document);
    if (!degrees)
        degrees = ReadChildFloat(perspective, "xfov", document);
    if (degrees)
        viewpoint.SetFieldOfView(static_cast<float>(DegToRad(*degrees)));
}

/// The magnifications are half the width and the height of the view. One given alone spans the smaller side of the
/// window, as a field of view does; both are kept as they are.
void ReadProjection(TDOMElement orthographic, TOrthoViewpointNode& viewpoint, float scale,
                    const TColladaDocument& document)
{
    LeaveAspectRatio(orthographic);
    auto x = ReadChildFloat(orthographic, "xmag", document);
    auto y = ReadChildFloat(orthographic, "ymag", document);
    if (!x && !y)
        return;
    if (!y)
        y = x;
    else if (!x)
        x = y;
    const float width = *x * scale;
    const float height = *y * scale;
    viewpoint.FdFieldOfView.SetValue({-width, -height, width, height});
}

/// `place` holds the viewpoint: the camera's group, or a transformation in it that turns the camera's own up axis. Its
/// lengths are multiplied by `scale`, as a transformation would not change them.
template <class TViewpoint>
void AddView(TGroupNode& camera, TAbstractGroupingNode& place, TDOMElement projection, const TColladaDocument& document,
             float scale)
{
    const auto viewpoint = document.Make<TViewpoint>(camera.X3DName() + "_viewpoint");
    viewpoint->SetAutoCenterOfRotation(X3DExtensions);
    viewpoint->FdPosition.SetValue({0, 0, 0});
    ReadProjection(projection, *viewpoint, scale, document);
    place.FdChildren.Add(viewpoint);

    const auto navigation = document.Make<TNavigationInfoNode>(camera.X3DName() + "_navigation_info");
    // The near plane is the viewpoint's own; a viewer without it puts the plane at 0.6 of the avatar's radius, which
    // puts it where the file does.
    constexpr float NearToRadius = 1 / 0.6f;
    if (const auto znear = ReadChildFloat(projection, "znear", document)) {
        if (*znear > 0)
            viewpoint->SetNearDistance(*znear * scale);
        navigation->FdAvatarSize.EditItems()[0] = NearToRadius * *znear * scale;
    }
    if (const auto zfar = ReadChildFloat(projection, "zfar", document))
        navigation->SetVisibilityLimit(*zfar * scale);
    camera.FdChildren.Add(navigation);
}

/// A Collada colour holds the light's brightness as well, often above 1, while an X3D colour lies within [0, 1]: its
/// brightest component is taken out as an intensity, so the light stays as bright.
struct TLightColor {
    TVector3 Color;
    float Intensity = 1;
};

TLightColor SplitBrightness(const TVector3& color)
{
    const TVector3 lit = TVector3::Generate([&](int i) { return std::max(color[i], 0.0f); });
    const float brightness = std::max({lit.X, lit.Y, lit.Z});
    if (brightness <= 1)
        return {lit};
    return {lit / brightness, brightness};
}

/// `kind` is the element under <technique_common>.
template <class TLight>
TNodePtr<TLight> MakeLight(TDOMElement light, TDOMElement kind, const TColladaDocument& document)
{
    auto node = document.Make<TLight>(light.AttributeStringDef("id"));
    node->SetGlobal(true);
    if (const auto color = ReadChildVector(kind, "color", document)) {
        const TLightColor split = SplitBrightness(*color);
        node->SetColor(split.Color);
        node->SetIntensity(split.Intensity);
    }
    if constexpr (std::derived_from<TLight, TAbstractPositionalLightNode>)
        node->SetRadius(
            TryFloat(TryExtra(light, "blender", "dist"), document).value_or(std::numeric_limits<float>::max()));
    return node;
}

/// Collada's falloff angle is the whole width of the cone, X3D's cut-off angle the half of it, between the direction
/// and the edge. X3D cuts a spot light off at a right angle at most, which the default falloff of 180 degrees reaches.
float SpotCutOffAngle(TDOMElement spot, const TColladaDocument& document)
{
    constexpr float WidestCutOff = 1.570796f;
    const float falloff = ReadChildFloat(spot, "falloff_angle", document).value_or(180);
    return std::clamp(static_cast<float>(DegToRad(falloff / 2)), 0.0f, WidestCutOff);
}

/// Collada measures the distance that dims a light in the units of the file, the engine in metres, of which a unit of
/// the light is `meter`. A unit so short that a factor passes the range of a float gives the largest one.
TVector3 ReadAttenuation(TDOMElement kind, float meter, const TColladaDocument& document)
{
    const auto perMetre = [](float factor, double length) {
        constexpr double Largest = std::numeric_limits<float>::max();
        return static_cast<float>(std::clamp(factor / length, -Largest, Largest));
    };
    return {ReadChildFloat(kind, "constant_attenuation", document).value_or(1),
            perMetre(ReadChildFloat(kind, "linear_attenuation", document).value_or(0), meter),
            perMetre(ReadChildFloat(kind, "quadratic_attenuation", document).value_or(0), double{meter} * meter)};
}

/// The length of the light's unit in metres: its own, where it gives one that reads, else that of the file. The scene
/// tells of one that does not read, where it instances the light.
float LightMeter(TDOMElement light, const TColladaDocument& document)
{
    const auto unit = TryDescendant(light, {"asset", "unit"});
    const auto value = unit ? TryStrToFloatDot(Trim(unit->AttributeStringDef("meter"))) : std::nullopt;
    const float meter = value ? static_cast<float>(*value) : 0;
    return std::isfinite(meter) && meter > 0 ? meter : document.Frame.Meter;
}

} // namespace

TNodeRef ReadColladaCamera(TDOMElement camera, const std::string& name, const TColladaDocument& document,
                           const TColladaFrame& outer)
{
    const auto group = document.Make<TGroupNode>(name);
    const auto optics = camera.TryChild("optics");
    const auto technique = optics ? optics->TryChild("technique_common") : std::nullopt;

    const TColladaFrame frame = ReadColladaFrame(camera, outer);
    const float scale = frame.Meter / outer.Meter;
    TAbstractGroupingNode* place = group.Get();
    // The camera looks along its own -Z with its Y up; its <up_axis> tells which axis of the frame around it is up.
    if (const TVector4 turn = outer.RotationWithin(frame); turn.W != 0) {
        const auto transform = document.Make<TTransformNode>();
        transform->FdRotation.SetValue(turn);
        group->FdChildren.Add(transform);
        place = transform.Get();
    }

    if (!optics)
        ColladaWarning("No <optics> inside camera");
    else if (!technique)
        ColladaWarning("No supported camera technique inside <optics>");
    else if (const auto perspective = technique->TryChild("perspective"))
        AddView<TViewpointNode>(*group, *place, *perspective, document, scale);
    else if (const auto orthographic = technique->TryChild("orthographic"))
        AddView<TOrthoViewpointNode>(*group, *place, *orthographic, document, scale);
    else
        ColladaWarning("No supported camera inside <technique_common>");
    return group;
}

TNodeRef ReadColladaLight(TDOMElement light, const TColladaDocument& document)
{
    const auto technique = light.TryChild("technique_common");
    if (!technique) {
        ColladaWarning("No supported technique inside <light>");
        return nullptr;
    }

    const float meter = LightMeter(light, document);
    if (const auto point = technique->TryChild("point")) {
        const auto node = MakeLight<TPointLightNode>(light, *point, document);
        node->SetAttenuation(ReadAttenuation(*point, meter, document));
        return node;
    }
    if (const auto directional = technique->TryChild("directional"))
        return MakeLight<TDirectionalLightNode>(light, *directional, document);
    if (const auto spot = technique->TryChild("spot")) {
        const auto node = MakeLight<TSpotLightNode>(light, *spot, document);
        node->SetAttenuation(ReadAttenuation(*spot, meter, document));
        node->SetCutOffAngle(SpotCutOffAngle(*spot, document));
        return node;
    }
    if (const auto ambient = technique->TryChild("ambient")) {
        const auto node = MakeLight<TPointLightNode>(light, *ambient, document);
        // An ambient intensity cannot pass 1.
        if (node->Intensity() > 1)
            ColladaWarning(
                "Ambient light \"{}\" is {} times brighter than X3D can make an ambient light; it is written "
                "as bright as X3D allows",
                node->X3DName(), node->Intensity());
        node->SetIntensity(0);
        node->SetAmbientIntensity(1);
        return node;
    }

    ColladaWarning("No supported light inside <technique_common>");
    return nullptr;
}

} // namespace tarn
