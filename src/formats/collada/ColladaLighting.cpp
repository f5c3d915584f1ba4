#include "formats/collada/ColladaLighting.h"

#include "scene/bindables/CameraSetup.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"
#include "x3d/nodes/shape/MaterialNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"

#include <algorithm>

namespace tarn {

void ApplyColladaLights(TX3DRootNode& root, const TColladaLibraries& libraries, const TColladaDocument& document)
{
    bool lit = false;
    // Collada's ambient lights light every surface alike, wherever they stand.
    TVector3 ambient;
    // Each instance of a light adds its own; nodes that instance one another can make more than can be walked.
    EnumerateNodesCounted(
        root, TAbstractLightNode::ClassInfo,
        [&](TX3DNode& node, double instances) {
            const auto& light = static_cast<TAbstractLightNode&>(node);
            lit = true;
            ambient += light.Color() * static_cast<float>(light.AmbientIntensity() * instances);
        },
        TChildren::Active);
    if (!lit)
        return;

    // X3D multiplies the ambient colour of a material by its diffuse one. Without a diffuse colour the light that the
    // ambient lights give is constant, and is emitted; without an ambient colour they give none.
    if (!ambient.IsPerfectlyZero())
        for (const TColladaAmbientSurface& surface : libraries.AmbientSurfaces()) {
            TMaterialNode& material = *surface.Material;
            if (surface.Diffuse)
                material.SetAmbientIntensity(0);
            else
                material.SetEmissiveColor(TVector3::Generate([&](int i) {
                    return std::min(material.EmissiveColor()[i] + (*surface.Ambient)[i] * ambient[i], 1.0f);
                }));
        }

    // The navigation of each camera, and one for the scene where it has none.
    bool navigation = false;
    SearchNodes(root, [&](TX3DNode& node) {
        if (auto* info = NodeCast<TNavigationInfoNode>(&node)) {
            info->SetHeadlight(false);
            navigation = true;
        }
        return false;
    });
    if (!navigation) {
        const auto info = document.Make<TNavigationInfoNode>();
        info->SetHeadlight(false);
        // The viewer sizes the avatar to the model and moves at its own speed, as it does without a NavigationInfo.
        info->FdAvatarSize.SetValue({});
        info->SetSpeed(DefaultMoveSpeed);
        root.FdChildren.Add(info);
    }

    // What the ambient lights give a surface of an ambient texture is that texture, which is emitted where the surface
    // emits nothing of its own.
    if (!ambient.IsPerfectlyZero())
        for (const TColladaAmbientSurface& surface : libraries.AmbientSurfaces()) {
            TMaterialNode& material = *surface.Material;
            if (!surface.AmbientTexture || material.EmissiveTexture() || !material.EmissiveColor().IsPerfectlyZero())
                continue;
            material.SetEmissiveColor(TVector3::Generate([&](int i) { return std::min(ambient[i], 1.0f); }));
            material.SetEmissiveTexture(surface.AmbientTexture);
        }
}

} // namespace tarn
