/*
 * Connects the renderer to the rest of the engine: it registers the component classes, installs
 * the factory for camera gizmos and passes the limits of the graphics context on to the skin
 * nodes. RegisterRenderer is the entry point and does its work once; the two helpers before it run
 * later as callbacks, and the one for skins also runs at once if a context already exists.
 */
#include "renderer/Register.h"

#include "base/ApplicationProperties.h"
#include "base/component/ComponentRegistry.h"
#include "glbase/GLFeatures.h"
#include "renderer/Scene.h"
#include "renderer/components/Background.h"
#include "renderer/components/EditorGizmo.h"
#include "renderer/components/Fog.h"
#include "renderer/components/ImageTransform.h"
#include "renderer/components/Lights.h"
#include "renderer/components/Primitives.h"
#include "renderer/components/Text.h"
#include "renderer/physics/PhysicsVisualization.h"
#include "transform/camera/CameraGizmo.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/tarnengine/SkinGpuLimits.h"

namespace tarn {
namespace {

void InitializeSkinInShaders()
{
    // Reads GLFeatures without a null test, so it may run only once a context has filled them in.
    // The whole structure is replaced, which leaves no limit from an earlier context behind.
    SkinGpuLimits = {.Shaders = GLFeatures->Shaders,
                     .MaxVertexUniformComponents = GLFeatures->MaxVertexUniformComponents,
                     .MaxJointsInUniforms = GLFeatures->MaxSkinJointsInUniforms(),
                     .MaxJointsInTexture = GLFeatures->MaxTextureSize,
                     .TextureFloat = GLFeatures->TextureFloat};
}

/// A camera's gizmo draws the outline of its projection.
TCameraGizmo CreateCameraGizmo()
{
    auto gizmo = std::make_unique<TInternalTarnEditorGizmo>();
    const TInternalTarnEditorGizmo::TLines lines = TInternalTarnEditorGizmo::LinesShape();
    auto root = MakeNode<TX3DRootNode>();
    root->AddChildren(lines.Shape);
    gizmo->LoadVisualization(std::move(root));
    // The function keeps the coordinate node of the shape that was just loaded into the gizmo. A
    // later change of the projection therefore replaces the points in place, and the gizmo need
    // not be built again.
    return {std::move(gizmo), [coordinates = lines.Coordinates](std::span<const TVector3> points) {
                coordinates->SetPoint({points.begin(), points.end()});
            }};
}

} // namespace

void RegisterRenderer()
{
    static bool registered = false;
    // The flag is raised before the work starts, so a second call returns here and neither adds
    // the context handler twice nor registers a class again.
    if (std::exchange(registered, true))
        return;

    ApplicationProperties().OnGLContextEarlyOpen.Add(InitializeSkinInShaders);
    // The handler above serves contexts opened from now on. One that is already open has had its
    // early event, so its limits are copied here.
    if (GLFeatures)
        InitializeSkinInShaders();

    RegisterSerializableComponent<TTarnScene>("Scene");
    RegisterSerializableComponent<TTarnBox>("Primitive", "Box");
    RegisterSerializableComponent<TTarnSphere>("Primitive", "Sphere");
    RegisterSerializableComponent<TTarnPlane>("Primitive", "Plane");
    RegisterSerializableComponent<TTarnCone>("Primitive", "Cone");
    RegisterSerializableComponent<TTarnCylinder>("Primitive", "Cylinder");
    RegisterSerializableComponent<TTarnText>("Text");
    RegisterSerializableComponent<TTarnImageTransform>("Image");
    RegisterSerializableComponent<TTarnPointLight>("Light", "Point Light");
    RegisterSerializableComponent<TTarnDirectionalLight>("Light", "Directional Light");
    RegisterSerializableComponent<TTarnSpotLight>("Light", "Spot Light");
    RegisterSerializableComponent<TTarnBackground>("Background");
    RegisterSerializableComponent<TTarnFog>("Fog");
    CameraGizmoFactory = CreateCameraGizmo;
    RegisterPhysicsVisualization();
}

} // namespace tarn
