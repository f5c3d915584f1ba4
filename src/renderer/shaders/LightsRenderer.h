#pragma once

#include "base/Delegate.h"
#include "math/Matrix.h"
#include "x3d/graph/traverse/Instances.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace tarn {

class TAbstractLightNode;
class TLightReach;
class TShader;
class TShape;
class TX3DEventsEngine;
struct TLightInstance;

/// May switch a light off, or on, for one shape.
using TLightRenderEvent =
    TDelegate<void(TShape& shape, const TLightInstance& light, bool isGlobalLight, bool& lightOn)>;

/// The items from `Begin` to `End` of a list of global lights, which all come from this scene.
struct TLightsOfScene {
    const TX3DEventsEngine* Scene = nullptr;
    size_t Begin = 0;
    size_t End = 0;
};

/// Chooses the lights of each shape for its shader, and keeps the lights of the fixed-function pipeline up to date.
/// A shape takes no global light of its own scene, as it has those among its own lights already.
class TLightsRenderer {
public:
    /// May be empty.
    TLightRenderEvent LightRenderEvent;

    TLightsRenderer();
    ~TLightsRenderer();

    /// For the start of a pass, when all lights of the fixed-function pipeline are off.
    void Reset();

    /// 0 at first. The fixed-function pipeline may allow fewer than are asked for.
    uint32_t MaxLightsPerShape() const { return FMaxLightsPerShape; }
    void SetMaxLightsPerShape(uint32_t value);

    /// Where the global lights of each scene lie in `lights`, so that a shape passes over its own scene's at once,
    /// however many they are. Holds for as long as the list keeps its items; any other list is walked light by light.
    void SetGlobalLightsByScene(const TLightInstancesList& lights, std::vector<TLightsOfScene> scenes);

    /// Either list may be null. The shader must have its camera, matrices and material.
    void Render(TShape& shape, const TLightInstancesList* globalLights, const TLightInstancesList* sceneLights,
                TShader& shader);

private:
    /// What a light of the fixed-function pipeline was set from.
    struct TSlot {
        const TAbstractLightNode* Node = nullptr;
        TMatrix4 Transform;
        TMatrix4 ModelView;

        bool operator==(const TSlot&) const = default;
    };

    /// Where the list's lights reach, for a list so long that walking it for each shape would cost more than the
    /// shapes; null for a short one.
    const TLightReach* Reach(const TLightInstancesList& lights, const TMatrix4& sceneTransform);

    void AddLights(TShape& shape, const TLightInstancesList& lights, bool isGlobal, TShader& shader);
    /// False once the shape has all the lights it may have.
    bool AddLight(TShape& shape, const TLightInstance& light, bool isGlobal, TShader& shader,
                  std::optional<float>& sceneScale);
    void SetFixedFunctionLight(const TLightInstance& light, const TShader& shader);
    void DisableUnusedFixedFunctionLights();

    uint32_t FMaxLightsPerShape = 0;
    /// Of the shape that is being rendered.
    uint32_t FCount = 0;
    /// The lights that are on.
    std::vector<TSlot> FLightsDone;

    /// Of the global lights that they were given with, known by their items.
    std::vector<TLightsOfScene> FGlobalLightsByScene;
    const TLightInstance* FGlobalLightsItems = nullptr;
    size_t FGlobalLightsCount = 0;

    /// Of the long lists of this pass, by their items. Each holds its list, so that no other takes its place.
    struct TReachOfList {
        TLightInstancesList Lights;
        TMatrix4 SceneTransform;
        std::unique_ptr<TLightReach> Reach;
    };
    std::unordered_map<const TLightInstance*, std::vector<TReachOfList>> FReaches;
    /// The lights that may reach the shape being rendered.
    std::vector<uint32_t> FReaching;
};

} // namespace tarn
