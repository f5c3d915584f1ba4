#include "scene/shadows/ShadowMaps.h"

#include "base/Log.h"
#include "glbase/GLFeatures.h"
#include "scene/SceneCore.h"
#include "scene/shapes/Shape.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/lighting/DirectionalLightNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/tarnengine/GeneratedShadowMapNode.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

// Fields are written without telling the scene, which is in the middle of a rebuild.

namespace tarn {

namespace {

constexpr TDistanceRange FallbackRange = {0.1f, 1};

TGeneratedShadowMapNode& NeedShadowMap(TAbstractPunctualLightNode& light, const TShadowMapsSetUp& setUp)
{
    if (!light.DefaultShadowMap()) {
        const auto created = MakeNode<TGeneratedShadowMapNode>();
        if (setUp.Made)
            setUp.Made->push_back(created.Get());
        created->SetUpdate(TTextureUpdate::upAlways);
        created->SetSize(int32_t(setUp.DefaultShadowMapSize));
        created->SetScene(light.Scene());
        light.FdDefaultShadowMap.SetValue(created);
    }

    TGeneratedShadowMapNode& map = *light.DefaultShadowMap();
    map.FdLight.SetValue(&light);
    return map;
}

/// Places the light's camera before all casters, and makes it just wide enough for them.
void FitDirectionalProjection(TDirectionalLightNode& light, const TBox3D& casters)
{
    if (casters.IsEmpty() || !light.ProjectionRectangle().IsPerfectlyZero())
        return;

    const TViewVectors view = light.GetView();
    const TVector3 location = casters.MinimumCorner(view.Direction) * 2 - casters.MaximumCorner(view.Direction);
    const TFloatRectangle rectangle = casters.OrthoProject(location, CrossProduct(view.Direction, view.Up), view.Up);

    light.FdProjectionRectangle.SetValue(rectangle.ToX3DVector());
    light.FdProjectionLocation.SetValue(light.InverseTransform().MultPoint(location));

    WritelnLog("Shadow Maps",
               "Auto-calculated directional light source \"{}\" projectionLocation as {}, projectionRectangle as {}",
               light.NiceName(), light.ProjectionLocation().ToString(), rectangle.ToString());
}

/// From the nearest caster to the last one that has a receiver behind it, with room for both to move.
TDistanceRange ShadowRange(const TAbstractPunctualLightNode& light, const TBox3D& casters, const TBox3D& receivers)
{
    if (casters.IsEmpty() || receivers.IsEmpty())
        return FallbackRange;

    const TDistanceRange toCasters = light.Box3DDistances(casters);
    const float nearest = std::max(toCasters.MinDistance, 0.0f);
    const float farthest = std::min(toCasters.MaxDistance, light.Box3DDistances(receivers).MaxDistance);
    if (nearest > farthest)
        return FallbackRange;

    const float farDistance = (farthest > 0 ? farthest : 1) * 2;
    return {std::max(nearest / 2, farDistance * 0.001f), farDistance};
}

void FitProjection(TAbstractPunctualLightNode& light, const TBox3D& casters, const TBox3D& receivers)
{
    if (auto* directional = NodeCast<TDirectionalLightNode>(&light))
        FitDirectionalProjection(*directional, casters);

    const TDistanceRange range = ShadowRange(light, casters, receivers);
    WritelnLog("Shadow Maps", "Auto-calculated light source \"{}\" projectionNear is {:.2f}, projectionFar is {:.2f}",
               light.NiceName(), range.MinDistance, range.MaxDistance);

    if (light.ProjectionNear() == 0)
        light.FdProjectionNear.SetValue(range.MinDistance);
    if (light.ProjectionFar() == 0)
        light.FdProjectionFar.SetValue(range.MaxDistance);
}

std::vector<TAbstractPunctualLightNode*> LightsCastingOnEverything(TX3DNode& model, const TShadowMapsSetUp& setUp)
{
    std::vector<TAbstractPunctualLightNode*> lights;
    if (setUp.Lights) {
        std::ranges::copy_if(*setUp.Lights, std::back_inserter(lights), &TAbstractPunctualLightNode::Shadows);
        return lights;
    }
    SearchNodes(model, [&](TX3DNode& node) {
        if (auto* light = NodeCast<TAbstractPunctualLightNode>(&node); light && light->Shadows())
            lights.push_back(light);
        return false;
    });
    return lights;
}

/// The lights whose shadows some shape receives, the first ones found up to the bound.
class TShadowLights {
public:
    explicit TShadowLights(const TShadowMapsSetUp& setUp) : FSetUp(setUp) {}

    bool IsEmpty() const { return FLights.empty(); }
    /// Whether the lights that have maps are all there will be: any other is past the bound.
    bool Full() const { return FSetUp.Bound && FLights.size() >= *FSetUp.Bound; }
    bool HasMap(const TAbstractPunctualLightNode& node) const
    {
        return std::ranges::find(FLights, &node, &TLight::Node) != FLights.end();
    }

    void AddReceiver(TShape& shape, TAbstractPunctualLightNode& node)
    {
        TLight* light = FindLight(node);
        if (!light)
            return;
        if (std::ranges::count(shape.InternalShadowMaps, light->ShadowMap) == 0)
            shape.InternalShadowMaps.push_back(light->ShadowMap);
        light->Receivers.Include(shape.BoundingBox());
    }

    void FitProjections(TShapeTree& shapes) const
    {
        TBox3D casters;
        for (TShape* shape : shapes.TraverseList())
            if (shape->ShadowCaster())
                casters.Include(shape->BoundingBox());

        // Lights measure in the coordinates of the world.
        const TMatrix4* toWorld = shapes.ParentScene() ? shapes.ParentScene()->InternalWorldTransform() : nullptr;
        const auto inWorld = [&](const TBox3D& box) { return toWorld ? box.Transform(*toWorld) : box; };

        for (const TLight& light : FLights)
            FitProjection(*light.Node, inWorld(casters), inWorld(light.Receivers));
    }

    /// Copies of one light, as the Inlines of one file make, share its name: each name is said once, with how many
    /// of its lights cast shadows and how many of them are past the bound.
    void SayThosePastTheBound() const
    {
        if (FPastTheBound.empty() || !FSetUp.SaidPastTheBound)
            return;

        const auto named = [](const std::string& name) {
            return [&name](const TAbstractPunctualLightNode* light) { return light->NiceName() == name; };
        };
        for (const TAbstractPunctualLightNode* past : FPastTheBound) {
            std::string name = past->NiceName();
            if (!FSetUp.SaidPastTheBound->First(name))
                continue;

            const auto pastCount = std::ranges::count_if(FPastTheBound, named(name));
            const auto castingCount = pastCount + std::ranges::count_if(FLights, named(name), &TLight::Node);
            WritelnWarning("Shadow Maps",
                           "Light \"{}\" casts shadows from {} places, but a scene makes at most {} shadow maps: "
                           "{} of them light without shadows",
                           name, castingCount, *FSetUp.Bound, pastCount);
        }
    }

private:
    struct TLight {
        TAbstractPunctualLightNode* Node;
        TNodeRef ShadowMap;
        TBox3D Receivers = {};
    };

    /// Null past the bound. The map of a light is made only once it is known to have one.
    TLight* FindLight(TAbstractPunctualLightNode& node)
    {
        if (const auto found = std::ranges::find(FLights, &node, &TLight::Node); found != FLights.end())
            return &*found;
        if (Full()) {
            if (FPastTheBoundSet.insert(&node).second)
                FPastTheBound.push_back(&node);
            return nullptr;
        }
        return &FLights.emplace_back(TLight{&node, &NeedShadowMap(node, FSetUp)});
    }

    const TShadowMapsSetUp& FSetUp;
    std::vector<TLight> FLights;
    /// In the order found.
    std::vector<TAbstractPunctualLightNode*> FPastTheBound;
    std::unordered_set<const TAbstractPunctualLightNode*> FPastTheBoundSet;
};

} // namespace

std::optional<uint32_t> ShadowMapsBound()
{
    if (!GLFeatures || !GLFeatures->Shaders)
        return std::nullopt;
    // Each map draws the scene again, every frame; a shape takes at most as many lights as this.
    constexpr uint32_t MostShadowMaps = 64;
    return std::max(MostShadowMaps, GLFeatures->ShadowMapsOfOneShape());
}

bool ProcessShadowMapsReceivers(TX3DNode* model, TShapeTree& shapes, const TShadowMapsSetUp& setUp)
{
    for (TShape* shape : shapes.TraverseList())
        shape->InternalShadowMaps.clear();
    if (!model || !setUp.Enable)
        return false;

    auto castingOnEverything = LightsCastingOnEverything(*model, setUp);
    bool castingSorted = false;
    TShadowLights lights(setUp);
    for (TShape* shape : shapes.TraverseList()) {
        if (!shape->Node())
            continue;

        if (const TAppearanceNode* appearance = shape->Node()->Appearance())
            for (TX3DNode* item : appearance->FdReceiveShadows)
                if (auto* light = NodeCast<TAbstractPunctualLightNode>(item))
                    lights.AddReceiver(*shape, *light);

        for (TAbstractPunctualLightNode* light : castingOnEverything)
            lights.AddReceiver(*shape, *light);
        // Once the bound is met, the lights past it stay past: the shapes after meet only those with maps.
        if (!castingSorted && lights.Full()) {
            std::erase_if(castingOnEverything, [&](const auto* light) { return !lights.HasMap(*light); });
            castingSorted = true;
        }
    }

    lights.SayThosePastTheBound();
    if (lights.IsEmpty())
        return false;

    lights.FitProjections(shapes);
    return true;
}

} // namespace tarn
