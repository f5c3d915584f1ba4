/*
 * Puts point, directional and spot lights into a world as components, each a front for one X3D
 * light node. The base constructor loads an empty root into a private scene; the concrete light's
 * constructors then make the node, hang it under that root through SetLightNode and send it the
 * starting values. After that a setter stores its value in a field and passes it on to the node
 * only when it changed, so field and node have to start out equal. In design mode an editor gizmo
 * is added, with lines for the directional light and the spot cone.
 */
#include "renderer/components/Lights.h"

#include "base/ApplicationProperties.h"
#include "base/component/Property.h"
#include "math/persistent/ValueProperties.h"
#include "renderer/Scene.h"
#include "renderer/components/EditorGizmo.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/lighting/DirectionalLightNode.h"
#include "x3d/nodes/lighting/PointLightNode.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

#include <cmath>

// Intensities and radii have no default in designs: a 0 is saved as well as any other value.

namespace tarn {
namespace {

// Shared by the directional line and the edges of the spot cone, so that both drawings reach
// equally far.
constexpr float GizmoLineLength = 10;

// Stores the value and tells whether it differs from the old one, which std::exchange hands back.
// A float NaN differs even from itself, so setting it counts as a change every time.
template <class T>
bool Change(T& field, const T& value)
{
    return std::exchange(field, value) != value;
}

/// The icons come with the editor, which says where its data is.
void SetLightIcon(TInternalTarnEditorGizmo& gizmo, std::string_view name)
{
    // Without a data directory the gizmo gets no icon URL at all, rather than a path that leads
    // nowhere.
    if (!InternalTarnDesignData.empty())
        gizmo.SetIconUrl(InternalTarnDesignData + "gizmos/light/" + std::string(name));
}

/// A drawing that holds just these lines.
TNodePtr<TX3DRootNode> LinesRoot(const TInternalTarnEditorGizmo::TLines& lines)
{
    auto root = MakeNode<TX3DRootNode>();
    root->AddChildren(lines.Shape);
    return root;
}

} // namespace

const TComponentClass& TTarnAbstractLight::StaticClass()
{
    using T = TTarnAbstractLight;
    // A light casts no shadow of its own and has no layer to draw in: these leave the basic section.
    static const auto description = DescribeComponent<T, TTarnTransform>({
        Property<&T::CastShadows>("CastShadows").WithDefault(true),
        Property<&T::RenderLayer>("RenderLayer").WithDefault(TRenderLayer::rlParent),
    });
    return description;
}

// The scene is loaded while its root is still empty. SetLightNode later adds or swaps the light
// under the same root, with no need to load the scene again.
TTarnAbstractLight::TTarnAbstractLight() : FScene(Create<TTarnScene>()), FRoot(MakeNode<TX3DRootNode>())
{
    FScene.SetTransient();
    FScene.SetCastGlobalLights(true);
    Add(FScene);
    FScene.Load(FRoot);
    // Outside design mode FGizmo stays null, which is why the derived constructors test Gizmo()
    // before using it.
    if (TarnDesignMode()) {
        FGizmo = &Create<TInternalTarnEditorGizmo>();
        // The handle keeps its size however the light is scaled.
        FGizmo->InternalIgnoreParentScale = true;
        Add(*FGizmo);
    }
}

TTarnAbstractLight::~TTarnAbstractLight() = default;

void TTarnAbstractLight::SetLightNode(const TNodePtr<TAbstractLightNode>& node)
{
    if (FLightNode == node)
        return;
    // The old node has to leave the root before the field is overwritten; otherwise it would go on
    // shining beside the new one, with nothing here left to remove it by.
    if (FLightNode)
        FRoot->RemoveChildren(FLightNode.Get());
    FLightNode = node;
    if (FLightNode)
        FRoot->AddChildren(FLightNode);
}

TNodeRef TTarnAbstractLight::InternalBuildNodeInside() const
{
    if (!FLightNode)
        return {};
    // A copy keeps the exported graph apart from the live one: changing or re-parenting the result
    // does not touch the light in FRoot.
    return DeepCopy(*FLightNode);
}

const TComponentClass& TTarnPunctualLight::StaticClass()
{
    using T = TTarnPunctualLight;
    static const auto description = DescribeComponent<T, TTarnAbstractLight>({
        Property<&T::Shadows, &T::SetShadows>("Shadows").WithDefault(false).Basic(),
    });
    return description;
}

// Relies on FPunctualLight, which is null in this class: the constructor of a derived light must
// point it at its node before this can be called with a new value.
void TTarnPunctualLight::SetShadows(bool shadows)
{
    if (Change(FShadows, shadows)) {
        FPunctualLight->SetShadowVolumesMain(shadows);
        FPunctualLight->SetShadowVolumes(shadows);
    }
}

// The starting values are sent to the node explicitly because the setters skip a value equal to
// the field: without this, setting an intensity of 100 on a new light would never reach the node.
// With the default attenuation (0, 0, 1), that 100 falls to 100 / (10 * 10) = 1 at a distance of
// 10.
template <class TNode>
TTarnPositionalLight<TNode>::TTarnPositionalLight() : FNode(MakeNode<TNode>())
{
    SetLightNode(FNode);
    FPunctualLight = FNode.Get();
    FNode->SetColor(FColor);
    FNode->SetAttenuation(FAttenuation);
    FNode->SetIntensity(FIntensity);
    FNode->SetRadius(FRadius);
}

template <class TNode>
void TTarnPositionalLight<TNode>::SetColor(const TTarnColorRGB& color)
{
    if (Change(FColor, color))
        FNode->SetColor(color);
}

template <class TNode>
void TTarnPositionalLight<TNode>::SetAttenuation(const TVector3& attenuation)
{
    if (Change(FAttenuation, attenuation))
        FNode->SetAttenuation(attenuation);
}

template <class TNode>
void TTarnPositionalLight<TNode>::SetIntensity(float intensity)
{
    if (Change(FIntensity, intensity))
        FNode->SetIntensity(intensity);
}

template <class TNode>
void TTarnPositionalLight<TNode>::SetRadius(float radius)
{
    if (Change(FRadius, radius))
        FNode->SetRadius(radius);
}

// The template's members are defined only in this file, so each node type in use must be
// instantiated here, or its light fails to link.
template class TTarnPositionalLight<TPointLightNode>;
template class TTarnPositionalLight<TSpotLightNode>;

const TComponentClass& TTarnPointLight::StaticClass()
{
    using T = TTarnPointLight;
    // The parent is TTarnPunctualLight because the template in between describes no class of its
    // own; the shared properties are therefore listed both here and for the spot light. The
    // defaults given must match the field initialisers in the header.
    static const auto description = DescribeComponent<T, TTarnPunctualLight>({
        ColorProperty<&T::Color, &T::SetColor>("ColorPersistent", {1, 1, 1}).Basic(),
        VectorProperty<&T::Attenuation, &T::SetAttenuation>("AttenuationPersistent", {0, 0, 1}).Basic(),
        Property<&T::Intensity, &T::SetIntensity>("Intensity").Basic(),
        Property<&T::Radius, &T::SetRadius>("Radius").Basic(),
    });
    return description;
}

TTarnPointLight::TTarnPointLight()
{
    if (TInternalTarnEditorGizmo* gizmo = Gizmo())
        SetLightIcon(*gizmo, "light_point.png");
}

const TComponentClass& TTarnDirectionalLight::StaticClass()
{
    using T = TTarnDirectionalLight;
    static const auto description = DescribeComponent<T, TTarnPunctualLight>({
        ColorProperty<&T::Color, &T::SetColor>("ColorPersistent", {1, 1, 1}).Basic(),
        Property<&T::Intensity, &T::SetIntensity>("Intensity").Basic(),
    });
    return description;
}

TTarnDirectionalLight::TTarnDirectionalLight() : FNode(MakeNode<TDirectionalLightNode>())
{
    // A directional light node lights only its own group unless it is global.
    FNode->SetGlobal(true);
    SetLightNode(FNode);
    // A plain pointer to the node that FNode owns, for SetShadows in the base.
    FPunctualLight = FNode.Get();
    FNode->SetColor(FColor);
    FNode->SetIntensity(FIntensity);
    if (TInternalTarnEditorGizmo* gizmo = Gizmo()) {
        SetLightIcon(*gizmo, "light_directional.png");
        gizmo->LoadVisualization(
            LinesRoot(TInternalTarnEditorGizmo::LinesShape({{0, 0, 0}, {0, 0, -GizmoLineLength}})));
    }
}

void TTarnDirectionalLight::SetColor(const TTarnColorRGB& color)
{
    if (Change(FColor, color))
        FNode->SetColor(color);
}

void TTarnDirectionalLight::SetIntensity(float intensity)
{
    if (Change(FIntensity, intensity))
        FNode->SetIntensity(intensity);
}

const TComponentClass& TTarnSpotLight::StaticClass()
{
    using T = TTarnSpotLight;
    static const auto description = DescribeComponent<T, TTarnPunctualLight>({
        ColorProperty<&T::Color, &T::SetColor>("ColorPersistent", {1, 1, 1}).Basic(),
        VectorProperty<&T::Attenuation, &T::SetAttenuation>("AttenuationPersistent", {0, 0, 1}).Basic(),
        Property<&T::Intensity, &T::SetIntensity>("Intensity").Basic(),
        Property<&T::Radius, &T::SetRadius>("Radius").Basic(),
        Property<&T::BeamWidth, &T::SetBeamWidth>("BeamWidth").Basic(),
        Property<&T::CutOffAngle, &T::SetCutOffAngle>("CutOffAngle").Basic(),
    });
    return description;
}

// The base constructor has already made FNode and put it under the root, so only the two angles
// remain to be sent.
TTarnSpotLight::TTarnSpotLight()
{
    FNode->SetBeamWidth(FBeamWidth);
    FNode->SetCutOffAngle(FCutOffAngle);
    if (TInternalTarnEditorGizmo* gizmo = Gizmo()) {
        SetLightIcon(*gizmo, "light_spot.png");
        const TInternalTarnEditorGizmo::TLines lines = TInternalTarnEditorGizmo::LinesShape();
        // Has to be kept before UpdateGizmoLines runs, as that returns at once without it. The
        // same coordinates belong to the loaded lines, so later angle changes redraw them in
        // place.
        FGizmoCoordinates = lines.Coordinates;
        UpdateGizmoLines();
        gizmo->LoadVisualization(LinesRoot(lines));
    }
}

void TTarnSpotLight::SetBeamWidth(float angle)
{
    if (Change(FBeamWidth, angle))
        FNode->SetBeamWidth(angle);
}

void TTarnSpotLight::SetCutOffAngle(float angle)
{
    if (Change(FCutOffAngle, angle)) {
        FNode->SetCutOffAngle(angle);
        // Only the cut-off angle shapes the drawn cone; SetBeamWidth needs no such step.
        UpdateGizmoLines();
    }
}

/// The edge of the cone in the planes YZ and XZ, as four lines from the origin.
void TTarnSpotLight::UpdateGizmoLines()
{
    if (!FGizmoCoordinates)
        return;
    // Sideways offset of the edge at depth GizmoLineLength: for the default angle of pi/4, tan is
    // 1 and the offset 10.
    const float spread = std::tan(FCutOffAngle) * GizmoLineLength;
    std::vector<TVector3> points;
    for (const TVector3 end : {TVector3{0, spread, -GizmoLineLength}, TVector3{0, -spread, -GizmoLineLength},
                               TVector3{spread, 0, -GizmoLineLength}, TVector3{-spread, 0, -GizmoLineLength}}) {
        // Points go in pairs, a start at the origin and then an end, giving eight for the four
        // lines. The end is pulled back to length 10: (0, 10, -10), about 14.1 long, becomes about
        // (0, 7.07, -7.07).
        points.emplace_back();
        points.push_back(end.AdjustToLength(GizmoLineLength));
    }
    FGizmoCoordinates->SetPoint(std::move(points));
}

} // namespace tarn
