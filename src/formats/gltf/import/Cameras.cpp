#include "formats/gltf/import/Cameras.h"

#include "formats/gltf/import/Metadata.h"
#include "x3d/Version.h"
#include "x3d/nodes/navigation/OrthoViewpointNode.h"
#include "x3d/nodes/navigation/ViewpointNode.h"

namespace tarn {
namespace {

template <class TViewpoint>
TNodePtr<TViewpoint> MakeViewpoint(const TGltf::TCamera& camera)
{
    auto viewpoint = MakeNode<TViewpoint>(camera.Name);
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
    if (camera.Type == TGltf::TCamera::TCameraType::Orthographic)
        return MakeViewpoint<TOrthoViewpointNode>(camera);

    const auto viewpoint = MakeViewpoint<TViewpointNode>(camera);
    if (camera.Perspective.YFov != 0)
        viewpoint->SetFieldOfView(camera.Perspective.YFov);
    return viewpoint;
}

} // namespace tarn
