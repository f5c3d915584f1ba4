/*
 * Makes an X3D viewpoint from a glTF camera, orthographic or perspective. Both kinds get their
 * shared settings from MakeViewpoint, and ReadCamera then adds the field of view, leaving the
 * node's default where the camera gives no usable one.
 */
#include "formats/gltf/import/Cameras.h"

#include "formats/gltf/import/Metadata.h"
#include "x3d/Version.h"
#include "x3d/nodes/navigation/OrthoViewpointNode.h"
#include "x3d/nodes/navigation/ViewpointNode.h"

#include <cmath>

namespace tarn {
namespace {

template <class TViewpoint>
TNodePtr<TViewpoint> MakeViewpoint(const TGltf::TCamera& camera)
{
    auto viewpoint = MakeNode<TViewpoint>(camera.Name);
    // An X3D viewpoint stands at (0, 0, 10) by default, which would shift the camera away from its
    // glTF node.
    viewpoint->SetPosition({0, 0, 0});
    if (X3DExtensions) {
        viewpoint->SetAutoCenterOfRotation(true);
        viewpoint->SetGravityTransform(false);
    }
    ReadMetadata(camera.Extras, *viewpoint);
    return viewpoint;
}

} // namespace

TNodePtr<TAbstractViewpointNode> ReadCamera(const TGltf::TCamera& camera)
{
    if (camera.Type == TGltf::TCamera::TCameraType::Orthographic) {
        const auto viewpoint = MakeViewpoint<TOrthoViewpointNode>(camera);
        // The magnifications are half the width and height of what the camera sees.
        const TGltf::TCamera::TOrthographic& sides = camera.Orthographic;
        const auto given = [](float magnification) {
            return magnification != 0 && magnification != TGltf::TCamera::TOrthographic::NotSet;
        };
        // Both must be given, or the default stays. The order is left, bottom, right, top:
        // magnifications of 4 and 3 give -4, -3, 4, 3, and negative ones give the same.
        if (given(sides.XMag) && given(sides.YMag))
            for (size_t i = 0; i < 4; ++i)
                viewpoint->SetFieldOfView(i, (i < 2 ? -1 : 1) * std::abs(i % 2 == 0 ? sides.XMag : sides.YMag));
        return viewpoint;
    }

    const auto viewpoint = MakeViewpoint<TViewpointNode>(camera);
    // An angle of 0 counts as not given.
    if (camera.Perspective.YFov != 0) {
        viewpoint->SetFieldOfView(camera.Perspective.YFov);
        // The angle is the height's, also in a window higher than wide.
        if (X3DExtensions)
            viewpoint->SetFieldOfViewForceVertical(true);
    }
    return viewpoint;
}

} // namespace tarn
