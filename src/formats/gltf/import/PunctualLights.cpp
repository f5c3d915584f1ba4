/*
 * Builds an X3D light for each usable entry of the document's light list once, in the constructor,
 * and then hangs these lights under the transforms of the nodes that refer to them. The two steps
 * meet in `FLights`, whose places match the glTF light indices. An entry that cannot be read keeps
 * its place as null, so `ReadNode` can look a light up by index and warn if there is none.
 */
#include "formats/gltf/import/PunctualLights.h"

#include "base/Log.h"
#include "formats/gltf/import/Values.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/lighting/DirectionalLightNode.h"
#include "x3d/nodes/lighting/PointLightNode.h"
#include "x3d/nodes/lighting/SpotLightNode.h"

#include <numbers>

namespace tarn {
namespace {

// Both formats measure these angles in radians from the axis of the cone, so they pass over
// unchanged. An empty `cone` gives the defaults, 0 and a quarter of pi.
TNodePtr<TSpotLightNode> MakeSpotLight(const TJsonItemObject& cone)
{
    auto light = MakeNode<TSpotLightNode>();
    light->SetBeamWidth(FloatMember(cone, "innerConeAngle", 0));
    light->SetCutOffAngle(FloatMember(cone, "outerConeAngle", std::numbers::pi_v<float> / 4));
    return light;
}

/// The lights of both formats shine along -Z unless told otherwise.
TNodePtr<TAbstractLightNode> MakeLight(const TJsonItemObject& source)
{
    const std::string type = TJson::GetString(source.GetProperty("type"), "");
    if (type == "directional")
        return MakeNode<TDirectionalLightNode>();
    if (type == "point")
        return MakeNode<TPointLightNode>();
    if (type == "spot") {
        const TJsonItemObject* cone = source.FindObject("spot");
        return MakeSpotLight(cone ? *cone : TJsonItemObject());
    }

    WritelnWarning("", "Invalid glTF light type \"{}\"", type);
    return nullptr;
}

TVector3 ReadColor(const TJsonItemObject& source)
{
    // Each missing component counts as 1: no array gives white, and [0.5, 0.2] gives (0.5, 0.2,
    // 1).
    const TJsonItemArray* items = source.FindArray("color");
    return TVector3::Generate(
        [&](int i) { return float(TJson::GetNumber(items ? TGltf::Find(*items, i) : nullptr, 1)); });
}

TNodeRef ReadLight(const TJsonItemObject& source)
{
    const TNodePtr<TAbstractLightNode> light = MakeLight(source);
    if (!light)
        return nullptr;

    light->SetX3DName(TJson::GetString(source.GetProperty("name"), ""));
    // An X3D light that is not global lights only the group it stands in, while a glTF light
    // reaches the whole scene.
    light->SetGlobal(true);
    light->SetIntensity(FloatMember(source, "intensity", 1));
    light->SetColor(ReadColor(source));

    // Point and spot lights only, as a directional light has no position to fade from. A range of
    // 0, or none, becomes the radius -1, for no limit. The attenuation falls with the square of
    // the distance: at 2 units a quarter is left.
    if (auto* positional = NodeCast<TAbstractPositionalLightNode>(light)) {
        constexpr float Unlimited = -1;
        const float range = FloatMember(source, "range", 0);
        positional->SetRadius(range == 0 ? Unlimited : range);
        positional->SetAttenuation({0, 0, 1});
    }
    return light;
}

} // namespace

TPunctualLights::TPunctualLights(const TGltf::TDocument& document)
{
    const TJsonItemObject* extension = document.Extensions.FindObject(Extension);
    const TJsonItemArray* lights = extension ? extension->FindArray("lights") : nullptr;
    if (!lights)
        return;

    FLights.emplace();
    // Null is pushed rather than skipped, since a skipped entry would shift the indices of all
    // lights after it.
    for (const TJsonItem& light : *lights)
        FLights->push_back(light.IsObject() ? ReadLight(light.AsObject()) : nullptr);
}

void TPunctualLights::ReadNode(const TGltf::TNode& node, TTransformNode& transform) const
{
    const TJsonItemObject* extension = node.Extensions.FindObject(Extension);
    if (!extension)
        return;

    // A document that has no lights has none that a node may name.
    const TGltf::TIndex index = TJson::GetInt64(extension->GetProperty("light"), TGltf::NoIndex);
    // One warning covers a missing list, an index outside it, a node that gives no index, and a
    // light that was read as null.
    if (const TNodeRef* light = FLights ? TGltf::Find(*FLights, index) : nullptr; light && *light)
        transform.FdChildren.Add(*light);
    else
        WritelnWarning("", "Invalid light index {}", index);
}

} // namespace tarn
