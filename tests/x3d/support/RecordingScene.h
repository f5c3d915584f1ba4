#pragma once

#include "base/Errors.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/Node.h"

namespace tarn {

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
        FChanges.emplace_back(field.X3DName(), change);
    }

    void InternalMoveShapeAssociations(TX3DNode* oldNode, TX3DNode* newNode, TInternalSceneShape*) override
    {
        MovedAssociations.emplace_back(oldNode, newNode);
    }

    void ChangedAll(bool) override { ++ChangedAllCount; }
    void BeforeNodesFree(bool) override { ++BeforeNodesFreeCount; }
    double Time() const override { return Now.Seconds; }
    TX3DTime NextEventTime() override { return {Now.Seconds, ++Now.PlusTicks}; }

    TX3DBindableStackBasic& GetBackgroundStack() override { NoStacks(); }
    TX3DBindableStackBasic& GetFogStack() override { NoStacks(); }
    TX3DBindableStackBasic& GetNavigationInfoStack() override { NoStacks(); }
    TX3DBindableStackBasic& GetViewpointStack() override { NoStacks(); }

    void ExecuteCompiledScript(std::string_view name, const TX3DField*) override { Handlers.emplace_back(name); }
    const TTarnRenderOptions* EffectiveRenderOptions() const override { return nullptr; }
    bool InternalCastingShadowVolumesNow() const override { return false; }

    TX3DTime Now;
    std::vector<std::string> Handlers;
    int ChangedAllCount = 0;
    int BeforeNodesFreeCount = 0;
    std::vector<std::pair<TX3DNode*, TX3DNode*>> MovedAssociations;

private:
    [[noreturn]] static void NoStacks() { throw EInternalError("This scene has no bindable stacks"); }

    std::vector<TChange> FChanges;
};

} // namespace tarn
