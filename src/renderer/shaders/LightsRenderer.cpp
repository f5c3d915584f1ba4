/*
 * Walks the global lights and then the scene's lights for one shape, and hands those that are on
 * and in reach to the shader until the shape's limit is met. Long lists go through a TLightReach
 * that is built on first need and kept until Reset(). With the fixed-function pipeline an accepted
 * light also takes the OpenGL light numbered FCount, and FLightsDone remembers what it was set
 * from, so that a light which the next shape shares is not sent again.
 */
#include "renderer/shaders/LightsRenderer.h"

#include "base/Guards.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "renderer/shaders/LightReach.h"
#include "renderer/shaders/Shader.h"
#include "scene/SceneCore.h"
#include "scene/shapes/Shape.h"
#include "transform/render/RenderingCamera.h"
#include "x3d/nodes/lighting/AbstractDirectionalLightNode.h"
#include "x3d/nodes/lighting/AbstractPointLightNode.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/vrml1/Lights_1.h"

#include <epoxy/gl.h>

namespace tarn {
namespace {

/// A list of so many lights is not walked for each shape.
constexpr size_t ListReachedFrom = 64;

/// Whether the shape has the light among its own. One that the batcher has merged is in no scene.
bool IsOwnLight(const TShape& shape, const TAbstractLightNode& light)
{
    if (const TX3DEventsEngine* scene = shape.ParentScene())
        return light.Scene() == scene;
    return shape.Lights().IndexOfNode(&light).has_value();
}

/// `sceneScale` is the scale of the shader's scene transform, found on first need.
bool RadiusReachesShape(const TLightInstance& light, TShader& shader, std::optional<float>& sceneScale)
{
    // In a scene that keeps moving, lights would keep coming and going, and each change may need a new program.
    const auto* positional = NodeCast<TAbstractPositionalLightNode>(light.Node);
    if (shader.SceneTransformDynamic || !positional || !positional->HasRadius())
        return true;

    const TBox3D& box = shader.ShapeBoundingBoxInWorld();
    if (box.IsEmpty())
        return false;

    TVector3 location = light.Location;
    float radius = light.Radius;
    if (!light.WorldCoordinates) {
        location = shader.SceneTransform.MultPoint(location);
        if (!sceneScale)
            sceneScale = Approximate3DScale(shader.SceneTransform);
        radius *= *sceneScale;
    }
    // Squares on both sides spare a root: a box at distance 3 is reached by a radius of 3 (9 <=
    // 9), but not by one of 2 (9 > 4).
    return box.PointDistanceSqr(location) <= radius * radius;
}

void SetSpot(GLenum glLight, const TVector3& direction, float exponent, float cutoffDeg)
{
    glLightv(glLight, GL_SPOT_DIRECTION, direction);
    glLightf(glLight, GL_SPOT_EXPONENT, exponent);
    glLightf(glLight, GL_SPOT_CUTOFF, std::max(cutoffDeg, 0.0f));
}

/// The instance's own location and direction: a headlight has them from the camera, with no transformation.
void SetPlacement(GLenum glLight, const TLightInstance& light, const TAbstractPunctualLightNode& node,
                  const TMatrix4& sceneToEye)
{
    // OpenGL transforms a light's position and spot direction by the modelview matrix at the time
    // of the call, so the matrix must be loaded first. The guard restores the old one even when
    // the unknown class throws.
    glPushMatrix();
    const TScopeExit pop([] { glPopMatrix(); });
    glLoadMatrix(sceneToEye);

    glLightv(glLight, GL_POSITION, light.Position());
    if (const auto* spot = NodeCast<TSpotLightNode>(&node))
        SetSpot(glLight, light.Direction, spot->SpotExponentApproximate(), spot->SpotCutoffDeg());
    else if (const auto* vrml1Spot = NodeCast<TSpotLightNode_1>(&node))
        SetSpot(glLight, light.Direction, vrml1Spot->SpotExponent(), vrml1Spot->SpotCutoffDeg());
    else if (node.Is<TAbstractDirectionalLightNode>() || node.Is<TAbstractPointLightNode>())
        glLighti(glLight, GL_SPOT_CUTOFF, 180);
    else
        throw EInternalError("Unknown light node class");
}

// Factors of 0, 0, 0 would make OpenGL divide by zero, so they become 1, 0, 0: full strength at
// any distance. A light without a position gets the same, which also clears what an earlier light
// left under this number.
void SetAttenuation(GLenum glLight, const TAbstractPunctualLightNode& node)
{
    const auto* positional = NodeCast<TAbstractPositionalLightNode>(&node);
    const TVector3 attenuation =
        positional && !positional->Attenuation().IsZero() ? positional->Attenuation() : TVector3{1, 0, 0};

    // OpenGL refuses a negative factor.
    glLightf(glLight, GL_CONSTANT_ATTENUATION, std::max(attenuation.X, 0.0f));
    glLightf(glLight, GL_LINEAR_ATTENUATION, std::max(attenuation.Y, 0.0f));
    glLightf(glLight, GL_QUADRATIC_ATTENUATION, std::max(attenuation.Z, 0.0f));
}

void glLightFromX3DLight(GLenum glLight, const TLightInstance& light, const TAbstractPunctualLightNode& node,
                         const TMatrix4& sceneToEye)
{
    SetPlacement(glLight, light, node, sceneToEye);
    SetAttenuation(glLight, node);

    const TVector4 color = Vector4(node.Color() * node.Intensity(), 1);
    glLightv(glLight, GL_AMBIENT, Vector4(node.Color() * node.AmbientIntensity(), 1));
    glLightv(glLight, GL_DIFFUSE, color);
    glLightv(glLight, GL_SPECULAR, color);
    glEnable(glLight);
}

} // namespace

// Constructor and destructor are defined here, where TLightReach is complete: the header merely
// declares it, and FReaches owns such objects.
TLightsRenderer::TLightsRenderer() = default;
TLightsRenderer::~TLightsRenderer() = default;

void TLightsRenderer::Reset()
{
    FLightsDone.clear();
    FReaches.clear();
}

// OpenGL has a fixed number of lights in the fixed-function pipeline, so asking for 64 where it
// has 8 gives 8.
void TLightsRenderer::SetMaxLightsPerShape(uint32_t value)
{
    FMaxLightsPerShape = GLFeatures->EnableFixedFunction ? std::min(value, GLFeatures->MaxLights) : value;
}

void TLightsRenderer::Render(TShape& shape, const TLightInstancesList* globalLights,
                             const TLightInstancesList* sceneLights, TShader& shader)
{
    FCount = 0;
    if (globalLights)
        AddLights(shape, *globalLights, true, shader);
    if (sceneLights)
        AddLights(shape, *sceneLights, false, shader);
    DisableUnusedFixedFunctionLights();
}

void TLightsRenderer::SetGlobalLightsByScene(const TLightInstancesList& lights, std::vector<TLightsOfScene> scenes)
{
    FGlobalLightsByScene = std::move(scenes);
    FGlobalLightsItems = lights.Items().data();
    FGlobalLightsCount = lights.size();
}

const TLightReach* TLightsRenderer::Reach(const TLightInstancesList& lights, const TMatrix4& sceneTransform)
{
    if (lights.size() < ListReachedFrom)
        return nullptr;
    // One list may be drawn under several scene transforms, and each needs its own tree. The key
    // is a bare address, so SharesWith() confirms that the list is the same.
    std::vector<TReachOfList>& reaches = FReaches[lights.Items().data()];
    for (const TReachOfList& reach : reaches)
        if (reach.Lights.SharesWith(lights) && PerfectlyEquals(reach.SceneTransform, sceneTransform))
            return reach.Reach->Bounded() ? reach.Reach.get() : nullptr;
    const TReachOfList& reach = reaches.emplace_back(
        TReachOfList{lights, sceneTransform, std::make_unique<TLightReach>(lights.Items(), sceneTransform)});
    // A tree without spheres is kept too, so that it is not built again, but null sends the caller
    // to the plain walk. The pointer survives growth of the vector, as the tree lies behind a
    // unique_ptr.
    return reach.Reach->Bounded() ? reach.Reach.get() : nullptr;
}

void TLightsRenderer::AddLights(TShape& shape, const TLightInstancesList& lights, bool isGlobal, TShader& shader)
{
    const TX3DEventsEngine* ownScene = shape.ParentScene();
    std::span<const TLightsOfScene> scenes;
    if (isGlobal && ownScene && lights.Items().data() == FGlobalLightsItems && lights.size() == FGlobalLightsCount)
        scenes = FGlobalLightsByScene;
    // Whether the light is among the global lights of the shape's own scene; the next number to look at otherwise.
    const auto ownSceneEnd = [&](size_t i) -> size_t {
        // Ranges that end at or before `i` are dropped for good, so the ranges must be ascending
        // and `i` must not go down from call to call. Both walks below keep to that.
        while (!scenes.empty() && scenes.front().End <= i)
            scenes = scenes.subspan(1);
        // 0 can stand for "no", because a range that holds `i` ends at `i` + 1 or later.
        return !scenes.empty() && scenes.front().Scene == ownScene && scenes.front().Begin <= i ? scenes.front().End
                                                                                                : 0;
    };

    std::optional<float> sceneScale;
    // In a scene that keeps moving every light may reach every shape.
    if (const TLightReach* reach = shader.SceneTransformDynamic ? nullptr : Reach(lights, shader.SceneTransform)) {
        reach->MayReach(shader.ShapeBoundingBoxInWorld(), FReaching);
        for (const uint32_t i : FReaching)
            if (ownSceneEnd(i) == 0 && !AddLight(shape, lights[i], isGlobal, shader, sceneScale))
                return;
        return;
    }
    for (size_t i = 0; i < lights.size(); ++i) {
        if (const size_t end = ownSceneEnd(i)) {
            // The loop adds the 1 back: for a range from 10 to 14, `i` goes from 10 to 13 and then
            // on to 14.
            i = end - 1;
            continue;
        }
        if (!AddLight(shape, lights[i], isGlobal, shader, sceneScale))
            return;
    }
}

bool TLightsRenderer::AddLight(TShape& shape, const TLightInstance& light, bool isGlobal, TShader& shader,
                               std::optional<float>& sceneScale)
{
    if (FCount >= FMaxLightsPerShape)
        return false;
    if (isGlobal && !light.Node->InternalHeadlight && IsOwnLight(shape, *light.Node))
        return true;
    // The handler starts from the node's own state and may turn it either way. The radius is
    // tested afterwards, so a light that it switches on must still reach the shape.
    bool lightOn = light.Node->On();
    if (LightRenderEvent)
        LightRenderEvent(shape, light, isGlobal, lightOn);
    if (!lightOn || !RadiusReachesShape(light, shader, sceneScale))
        return true;

    // FCount is the number of this light until it is raised below, so the OpenGL light must be set
    // before that.
    if (GLFeatures->EnableFixedFunction)
        SetFixedFunctionLight(light, shader);
    shader.EnableLight(light);
    ++FCount;
    return true;
}

void TLightsRenderer::SetFixedFunctionLight(const TLightInstance& light, const TShader& shader)
{
    const TMatrix4& modelView = light.WorldCoordinates ? shader.RenderingCamera->Matrix() : shader.SceneModelView;
    const TSlot slot{light.Node, light.Transform, modelView};

    if (FCount == FLightsDone.size())
        FLightsDone.emplace_back();
    // The slot is replaced in either case. A slot just added has a null node, so it differs from
    // the light and the light is sent.
    if (std::exchange(FLightsDone[FCount], slot) == slot)
        return;

    // A light that is not punctual has no OpenGL counterpart here, but it keeps its number, so
    // that the slots stay in step with FCount.
    if (const auto* punctual = NodeCast<TAbstractPunctualLightNode>(light.Node))
        glLightFromX3DLight(GL_LIGHT0 + FCount, light, *punctual, modelView);
    else
        glDisable(GL_LIGHT0 + FCount);
}

void TLightsRenderer::DisableUnusedFixedFunctionLights()
{
    // With 5 slots and 3 lights this turns off numbers 4 and 3 and leaves 3 slots. Without the
    // fixed-function pipeline there are no slots, so OpenGL is not called.
    for (; FLightsDone.size() > FCount; FLightsDone.pop_back())
        glDisable(GL_LIGHT0 + FLightsDone.size() - 1);
}

} // namespace tarn
