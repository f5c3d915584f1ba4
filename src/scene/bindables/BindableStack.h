#pragma once

#include "base/FunctionRef.h"
#include "scene/SceneCore.h"
#include "x3d/graph/BindableStack.h"

namespace tarn {

/// The bindable nodes of one kind that are, or have been, in force. The top one is bound.
class TX3DBindableStack : public TX3DBindableStackBasic {
public:
    explicit TX3DBindableStack(TTarnSceneCore& scene, TSimpleNotifyEvent beforeBoundChanged = {})
        : FScene(scene), FBeforeBoundChanged(beforeBoundChanged)
    {}

    /// From the bottom up.
    std::span<const TNodePtr<TAbstractBindableNode>> Items() const { return FNodes; }

    /// Called with the scene when another node, or none, has come to the top.
    TNotifyEvent OnBoundChanged;

    void Set_Bind(TAbstractBindableNode& node, bool value) override;
    void PushIfEmpty(TAbstractBindableNode& node);

    /// Drops the nodes that are no longer the scene's. For a scene without a graph, nobody is told.
    void CheckForDeletedNodes();

    /// Between these, `OnBoundChanged` waits; it is then called once.
    void BeginChangesSchedule() { ++FScheduleDepth; }
    void EndChangesSchedule();

protected:
    ~TX3DBindableStack() = default;

    TAbstractBindableNode* TopNode() const;

private:
    void BindNode(TAbstractBindableNode& node);
    void UnbindNode(TAbstractBindableNode& node);
    void SendIsBound(TAbstractBindableNode* node, bool value);
    void BoundChanged();

    TTarnSceneCore& FScene;
    TSimpleNotifyEvent FBeforeBoundChanged;
    std::vector<TNodePtr<TAbstractBindableNode>> FNodes;
    unsigned FScheduleDepth = 0;
    bool FBoundChangedScheduled = false;
};

template <class TNode>
class TBindableStackOf final : public TX3DBindableStack {
public:
    using TX3DBindableStack::TX3DBindableStack;

    /// Null when the stack is empty.
    TNode* Top() const { return static_cast<TNode*>(TopNode()); }
};

/// The four stacks of a scene.
class TBindableStacks {
public:
    explicit TBindableStacks(TTarnSceneCore& scene);

    TBackgroundStack Background;
    TFogStack Fog;
    TNavigationInfoStack NavigationInfo;
    TViewpointStack Viewpoint;

    /// After a rebuild, first: drops the nodes that have gone.
    void DropDeleted();
    /// Then: binds each candidate whose stack is empty.
    void BindFirst(std::span<TAbstractBindableNode* const> candidates);
    /// The NavigationInfo that `BindFirst` leaves bound, but for what the events of binding do through routes.
    const TNavigationInfoNode* NavigationInfoAfterBinding(std::span<TAbstractBindableNode* const> candidates) const;

    /// Runs `changes` in a schedule of each stack.
    void InChangesSchedule(TFunctionRef<void()> changes);

private:
    std::array<TX3DBindableStack*, 4> All() { return {&Background, &Fog, &NavigationInfo, &Viewpoint}; }
    TX3DBindableStack* StackFor(const TAbstractBindableNode& node);
};

} // namespace tarn
