/*
 * Gives nodes a scene to belong to without a real one. Calls from the graph end up in public lists
 * and counters, or in the list that TakeChanges empties, and a test compares these. What the graph
 * asks of a scene, such as the time, the world transformation or the placements, is answered from
 * public members that the test sets beforehand.
 */
#pragma once

#include "base/Errors.h"
#include "math/Transformation.h"
#include "x3d/graph/BindableStack.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/Node.h"

#include <map>

namespace tarn {

/// Notes the "set_bind" events of its nodes, and binds none.
struct TRecordingStack final : TX3DBindableStackBasic {
    // Keeps the address only: the request does not hold the node alive.
    void Set_Bind(TAbstractBindableNode& node, bool value) override { Requests.emplace_back(&node, value); }

    std::vector<std::pair<TAbstractBindableNode*, bool>> Requests;
};

/// Stands in for the scene, and notes what the graph tells it.
class TRecordingScene : public TX3DEventsEngine {
public:
    using TChange = std::pair<std::string, TX3DChange>;

    virtual ~TRecordingScene() = default;

    /// A new node that belongs to this scene.
    template <class T>
    TNodePtr<T> Make(std::string_view name = {})
    {
        TNodePtr<T> node = MakeNode<T>(name);
        node->SetScene(this);
        return node;
    }

    /// The changes since the last call, by the name of the field.
    std::vector<TChange> TakeChanges() { return std::exchange(FChanges, {}); }

    void InternalChangedField(TX3DField& field, TX3DChange change) override
    {
        // Notes the name and the kind of change but not the value, so a test reads the value from
        // the field itself.
        FChanges.emplace_back(field.X3DName(), change);
    }

    void InternalMoveShapeAssociations(TX3DNode* oldNode, TX3DNode* newNode, TInternalSceneShape*) override
    {
        MovedAssociations.emplace_back(oldNode, newNode);
    }

    void InternalVisibleNonGeometryChanged() override { ++VisibleChangeCount; }
    void ChangedAll(bool) override { ++ChangedAllCount; }
    void BeforeNodesFree(bool) override { ++BeforeNodesFreeCount; }
    double Time() const override { return Now.Seconds; }
    // Each call raises the tick that is kept in Now, so events within one second get rising times:
    // after {5, 0} come {5, 1} and {5, 2}. Setting Seconds leaves the ticks as they are.
    TX3DTime NextEventTime() override { return {Now.Seconds, ++Now.PlusTicks}; }

    TX3DBindableStackBasic& GetBackgroundStack() override { return Backgrounds; }
    TX3DBindableStackBasic& GetFogStack() override { return Fogs; }
    TX3DBindableStackBasic& GetNavigationInfoStack() override { return NavigationInfos; }
    TX3DBindableStackBasic& GetViewpointStack() override { return Viewpoints; }

    // Null until a test sets World. Both matrices come from that one value, so they appear and
    // vanish together.
    const TMatrix4* InternalWorldTransform() const override { return World ? &World->Transform : nullptr; }
    const TMatrix4* InternalWorldInverseTransform() const override
    {
        return World ? &World->InverseTransform : nullptr;
    }

    TTarnTransform* InternalSceneTransform() override { return SceneTransform; }
    TNodePlacements InternalPlacements(const TX3DNode& node) const override
    {
        const auto found = Placements.find(&node);
        // Hands over a count and the address of the first item, so a node that has an entry must
        // have at least one transformation in it. A node without an entry has no placements.
        return found == Placements.end() ? TNodePlacements{} : TNodePlacements{found->second.size(), &found->second[0]};
    }

    void ExecuteCompiledScript(std::string_view name, const TX3DField*) override { Handlers.emplace_back(name); }
    const TTarnRenderOptions* EffectiveRenderOptions() const override { return nullptr; }
    bool InternalCastingShadowVolumesNow() const override { return CastingShadowVolumes; }

    TX3DTime Now;
    std::vector<std::string> Handlers;
    std::optional<TTransformation> World;
    TTarnTransform* SceneTransform = nullptr;
    std::map<const TX3DNode*, TTransformationList> Placements;
    bool CastingShadowVolumes = false;
    // One stack for each kind, so a test can tell which of them a node turned to.
    TRecordingStack Backgrounds, Fogs, NavigationInfos, Viewpoints;
    int VisibleChangeCount = 0;
    int ChangedAllCount = 0;
    int BeforeNodesFreeCount = 0;
    std::vector<std::pair<TX3DNode*, TX3DNode*>> MovedAssociations;

private:
    std::vector<TChange> FChanges;
};

} // namespace tarn
