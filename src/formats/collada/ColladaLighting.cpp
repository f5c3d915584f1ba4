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

    // Collada lights a surface by the ambient lights in its ambient colour alone, and by nothing else that is
    // ambient: X3D would take the diffuse colour for it, and add the global ambient light of the viewer. So no X3D
    // ambient light reaches a surface, and what the ambient lights give it is constant and emitted.
    // Also the materials of faces that the file gives none, and those of other files that it references.
    SearchNodes(root, [](TX3DNode& node) {
        if (auto* material = NodeCast<TMaterialNode>(&node))
            material->SetAmbientIntensity(0);
        return false;
    });
    // Under ambient light a shading shows a colour that it leaves out as grey, where it shows nothing without: the
    // diffuse colour 0.7 and the ambient one 0.3.
    const bool ambientLit = !ambient.IsPerfectlyZero();
    for (const TColladaAmbientSurface& surface : libraries.AmbientSurfaces()) {
        TMaterialNode& material = *surface.Material;
        // Collada's lights show faces without a material white; the headlight keeps X3D's grey, as other formats do.
        if (surface.Unbound)
            material.SetDiffuseColor(TVector3(1, 1, 1));
        if (!ambientLit)
            continue;
        if (surface.Shading && !surface.Diffuse)
            material.SetDiffuseColor(TVector3(0.7f, 0.7f, 0.7f));
        const std::optional<TVector3> shown =
            surface.Shading && !surface.Ambient ? TVector3(0.3f, 0.3f, 0.3f) : surface.Ambient;
        if (shown)
            material.SetEmissiveColor(TVector3::Generate(
                [&](int i) { return std::min(material.EmissiveColor()[i] + (*shown)[i] * ambient[i], 1.0f); }));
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
    if (ambientLit)
        for (const TColladaAmbientSurface& surface : libraries.AmbientSurfaces()) {
            TMaterialNode& material = *surface.Material;
            if (!surface.AmbientTexture || material.EmissiveTexture() || !material.EmissiveColor().IsPerfectlyZero())
                continue;
            material.SetEmissiveColor(TVector3::Generate([&](int i) { return std::min(ambient[i], 1.0f); }));
            material.SetEmissiveTexture(surface.AmbientTexture);
        }
}

} // namespace tarn
