#include "formats/collada/ColladaNodeInstances.h"

#include "base/WarningSource.h"
#include "formats/collada/ColladaDocument.h"
#include "x3d/nodes/grouping/GroupNode.h"

#include <optional>

namespace tarn {

TNodeRef TColladaNodeInstances::Add(const TNodeRef& node, std::string_view holder, std::string_view url)
{
    TNodeRef placeholder = MakeNode<TGroupNode>();
    FInstances.emplace(placeholder.Get(), TInstance{node, holder, url});
    FPlaceholders.push_back(placeholder);
    return placeholder;
}

void TColladaNodeInstances::Resolve(const TX3DNode& placeholder, const TNodeRef& node)
{
    if (const auto found = FInstances.find(&placeholder); found != FInstances.end())
        found->second.Node = node;
}

void TColladaNodeInstances::PutInPlace(std::span<TX3DNode* const> roots)
{
    // Present for every group met: true while the walk is within it.
    std::unordered_map<const TX3DNode*, bool> open;
    // In the order that the walk leaves them.
    std::vector<TAbstractGroupingNode*> left;
    struct TStep {
        TAbstractGroupingNode* Group;
        size_t Next;
    };
    std::vector<TStep> walk;
    const auto enter = [&](TX3DNode* node) {
        auto* group = NodeCast<TAbstractGroupingNode>(node);
        if (group && open.try_emplace(group, true).second)
            walk.push_back({group, 0});
    };

    // Without recursion: nodes that instance one another nest deeper than the stack allows. The walk only decides;
    // the graph is changed once it is done.
    for (TX3DNode* root : roots) {
        enter(root);
        while (!walk.empty()) {
            auto& [group, next] = walk.back();
            if (next == group->FdChildren.Count()) {
                open[group] = false;
                left.push_back(group);
                walk.pop_back();
                continue;
            }
            TX3DNode* child = group->FdChildren.Child(next++);
            if (const auto found = FInstances.find(child); found != FInstances.end())
                child = Decide(found->second, open);
            // May move the step that `group` and `next` name.
            enter(child);
        }
    }

    // A group takes its nodes before any group that holds it does, so that it has but one holder then, and the list's
    // check that no node it takes encloses it follows a single line up, rather than all that holds it.
    for (TAbstractGroupingNode* group : left) {
        TMFNode& children = group->FdChildren;
        for (size_t index = children.Count(); index-- > 0;) {
            const auto found = FInstances.find(children.Child(index));
            if (found == FInstances.end())
                continue;
            if (found->second.Kept)
                children.Replace(index, found->second.Node);
            else
                children.Delete(index);
        }
    }
}

TX3DNode* TColladaNodeInstances::Decide(TInstance& instance, const std::unordered_map<const TX3DNode*, bool>& open)
{
    if (!instance.Node)
        return nullptr;
    if (const auto found = open.find(instance.Node.Get()); found != open.end() && found->second) {
        WarnOfCycle(instance);
        return nullptr;
    }
    instance.Kept = true;
    return instance.Node.Get();
}

void TColladaNodeInstances::WarnOfCycle(const TInstance& instance)
{
    const std::string_view named = instance.Node->X3DName();
    // A ring passes through a node with an id, around the instance or named by it.
    const std::string_view holder = instance.Holder.empty() ? named : instance.Holder;
    if (!FToldOfCycles.First(FormatDot("{}\n{}\n{}", instance.Url, holder, named)))
        return;
    std::optional<TWarningSourceScope> source;
    if (!instance.Url.empty())
        source.emplace(instance.Url);
    if (holder == named)
        ColladaWarning("<node> \"{}\" instantiates itself, ignoring this <instance_node>", named);
    else
        ColladaWarning("<node> \"{}\" instantiates \"{}\", which holds it, ignoring this <instance_node>", holder,
                       named);
}

} // namespace tarn
