#include "x3d/graph/NodesManager.h"
#include "x3d/nodes/grouping/GroupingNodes.h"
#include "x3d/nodes/shape/ShapeNode.h"

#include <benchmark/benchmark.h>

namespace tarn {
namespace {

/// Makes, fills and frees nodes the way a reader does: by names.
void BuildAndFreeWideGroup(benchmark::State& state)
{
    for (auto _ : state) {
        const auto group = MakeNode<TGroupNode>();
        for (int i = 0; i < state.range(); ++i) {
            const TNodeRef node = NodesManager().X3DTypeToClass("Transform", {3, 3})->Create({}, "file:///model.x3dv");
            node->Field("translation").As<TSFVec3f>()->SetValue({1, 2, 3});
            group->FdChildren.Add(node, i);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range());
    state.counters["bytes a node"] = sizeof(TTransformNode);
}
BENCHMARK(BuildAndFreeWideGroup)->Arg(10'000)->Arg(300'000)->Unit(benchmark::kMillisecond);

/// The time for each use must not grow with their number.
void UseOneNodeManyTimes(benchmark::State& state)
{
    const auto shared = MakeNode<TGroupNode>();
    for (auto _ : state) {
        std::vector<TSFNode> holders(state.range());
        for (TSFNode& holder : holders)
            holder.SetValue(shared);
    }
    state.SetItemsProcessed(state.iterations() * state.range());
}
BENCHMARK(UseOneNodeManyTimes)->Arg(10'000)->Arg(300'000)->Unit(benchmark::kMillisecond);

/// A root holding `count` pairs of groups, the inner of each naming its outer weakly.
TNodePtr<TGroupNode> RootBesideWeakItems(int64_t count)
{
    const auto root = MakeNode<TGroupNode>();
    for (int64_t i = 0; i < count; ++i) {
        const auto outer = MakeNode<TGroupNode>();
        const auto inner = MakeNode<TGroupNode>();
        outer->FdChildren.Add(inner);
        inner->FdChildren.Add(outer);
        root->FdChildren.Add(outer);
    }
    return root;
}

/// Moves the group from one parent to another and back, beside as many pairs as the state's range of groups that
/// name each other weakly.
void MoveBesideWeakItems(benchmark::State& state, const TNodePtr<TGroupNode>& moved)
{
    const auto root = RootBesideWeakItems(state.range());
    const auto from = MakeNode<TGroupNode>();
    const auto to = MakeNode<TGroupNode>();
    root->FdChildren.Add(from);
    root->FdChildren.Add(to);
    from->FdChildren.Add(moved);
    for (auto _ : state) {
        from->FdChildren.Remove(moved.Get());
        to->FdChildren.Add(moved);
        to->FdChildren.Remove(moved.Get());
        from->FdChildren.Add(moved);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

/// A script moves a group back and forth while many lists elsewhere name the nodes around them weakly, which each
/// move must not ask all of.
void MoveGroupBesideWeakItems(benchmark::State& state)
{
    const auto moved = MakeNode<TGroupNode>();
    moved->FdChildren.Add(MakeNode<TGroupNode>());
    MoveBesideWeakItems(state, moved);
}
BENCHMARK(MoveGroupBesideWeakItems)->Arg(0)->Arg(10'000);

/// As MoveGroupBesideWeakItems, the moved group holding a chain of 20 groups, each used twice by the one before: a
/// million paths through 21 nodes, which each move must look at once each.
void MoveSharedGroupsBesideWeakItems(benchmark::State& state)
{
    const auto moved = MakeNode<TGroupNode>();
    TGroupNode* last = moved.Get();
    for (int i = 0; i < 20; ++i) {
        const auto next = MakeNode<TGroupNode>();
        last->FdChildren.Add(next);
        last->FdChildren.Add(next);
        last = next.Get();
    }
    MoveBesideWeakItems(state, moved);
}
BENCHMARK(MoveSharedGroupsBesideWeakItems)->Arg(0)->Arg(100)->Arg(10'000);

/// A model freed one child at a time, while many lists elsewhere name the nodes around them weakly, which each freed
/// child must not ask all of.
void FreeChildrenBesideWeakItems(benchmark::State& state)
{
    const auto root = RootBesideWeakItems(state.range());
    const auto model = MakeNode<TGroupNode>();
    root->FdChildren.Add(model);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i)
            model->FdChildren.Add(MakeNode<TGroupNode>());
        state.ResumeTiming();
        model->FdChildren.Clear();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(FreeChildrenBesideWeakItems)->Arg(0)->Arg(10'000);

/// A script takes a large group out of the model and puts it back, while a list beside it names a node weakly: only
/// the weak items below the group may cost a look.
void TakeOutGroupBesideWeakItem(benchmark::State& state)
{
    const auto root = RootBesideWeakItems(1);
    const auto group = MakeNode<TGroupNode>();
    for (int64_t i = 0; i < state.range(); ++i)
        group->FdChildren.Add(MakeNode<TShapeNode>());
    root->FdChildren.Add(group);
    for (auto _ : state) {
        root->FdChildren.Remove(group.Get());
        root->FdChildren.Add(group);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TakeOutGroupBesideWeakItem)->Arg(100'000);

void SendEventToField(benchmark::State& state)
{
    const auto node = MakeNode<TTransformNode>();
    TX3DEvent& input = node->FdTranslation.EventIn();
    TSFVec3f value;
    for (auto _ : state) {
        value.SetValue(value.Value() + TVector3(1, 0, 0));
        input.SendTemporary(value, {});
    }
}
BENCHMARK(SendEventToField);

} // namespace
} // namespace tarn
