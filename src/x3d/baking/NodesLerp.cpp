/*
 * Walks two graphs in step, pairing nodes, fields and list items by position, to compare their
 * structure, to merge their equal parts or to build a graph between them. The comparison has to
 * succeed before the other two run, because they use the indexes and types of one graph on the
 * other unchecked. A node that is paired with itself ends the walk there, so merging first makes
 * later interpolation cheaper and lets frames share nodes. Results for shared nodes are kept for
 * the length of one call.
 */
#include "x3d/baking/NodesLerp.h"

#include "images/Image.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/nodes/networking/InlineNode.h"

#include <algorithm>
#include <unordered_map>

namespace tarn {

namespace {

using TNodePair = std::pair<const TX3DNode*, const TX3DNode*>;

// The factor makes the order count, so that a pair and its reverse normally get different hashes.
struct TNodePairHash {
    size_t operator()(const TNodePair& pair) const
    {
        const std::hash<const TX3DNode*> hash;
        return hash(pair.first) * 31 + hash(pair.second);
    }
};

/// What was found out for the pairs that more than one path leads to. Without it, nested USE takes exponential time.
template <class TResult>
class TPairResults {
public:
    // `compute` comes back here for the children of the nodes, so it may add entries of its own
    // before this pair gets one.
    template <class TCompute>
    TResult Get(TX3DNode& node1, TX3DNode& node2, TCompute compute)
    {
        const TNodePair pair{&node1, &node2};
        if (const auto known = FResults.find(pair); known != FResults.end())
            return known->second.Result;

        // Stays alive while `compute` runs, so that the levels nest as the walk does.
        const TWalkLevel level;
        // A node with a single use can only be met again through a parent that is shared, and then
        // the parent's result already answers. Leaving such nodes out keeps the map small.
        const bool shared = node1.UseCount() > 1;
        TResult result = compute();
        if (shared)
            FResults.emplace(pair, TEntry{&node1, result});
        return result;
    }

private:
    // Only the first node is held, because merging replaces nodes in the first graph and leaves
    // the second as it is.
    struct TEntry {
        /// Merging frees nodes; the address of this one must not come back as that of another.
        TNodeRef Node1;
        TResult Result;
    };

    std::unordered_map<TNodePair, TEntry, TNodePairHash> FResults;
};

// Finds out whether the two graphs can be interpolated, and gives up at the first difference that
// rules it out.
class TStructureComparison {
public:
    bool NodesEqual(TX3DNode& node1, TX3DNode& node2)
    {
        return &node1 == &node2 || FResults.Get(node1, node2, [&] { return Compare(node1, node2); });
    }

private:
    bool Compare(TX3DNode& node1, TX3DNode& node2)
    {
        // The class is settled first, since the cast of `node2` below and the pairing of fields by
        // index rely on it.
        if (&node1.Class() != &node2.Class() || node1.X3DType() != node2.X3DType() ||
            node1.X3DName() != node2.X3DName() || !ResolveUrlsAlike(node1, node2))
            return false;

        // What an Inline loads counts, not where it comes from.
        const TX3DField* ignored = nullptr;
        if (auto* inlined = NodeCast<TInlineNode>(&node1)) {
            // Both are loaded before the fields are taken, so that the walk meets the loaded
            // content.
            inlined->LoadInlined(false);
            NodeCast<TInlineNode>(&node2)->LoadInlined(false);
            ignored = &inlined->FdUrl;
        }

        const auto fields1 = node1.Fields(), fields2 = node2.Fields();
        // Nodes of one class may still differ in the number of fields, as a node can declare its
        // own. The loop below uses one index for both sides and needs equal counts.
        if (fields1.size() != fields2.size() || !ListsEqual(node1.VRML1Children(), node2.VRML1Children()))
            return false;

        for (size_t index = 0; index < fields1.size(); ++index)
            if (&fields1[index] != ignored && !FieldsEqual(fields1[index], fields2[index]))
                return false;
        return true;
    }

    // Different base URLs are alike when a relative URL leads to the same place from both, as with
    // two files in one folder: "test" then gives the same path.
    bool ResolveUrlsAlike(const TX3DNode& node1, const TX3DNode& node2)
    {
        // Nearly all nodes of a graph have one base URL, so the last answer is kept.
        if (node1.BaseUrl() == FAlikeUrls.first && node2.BaseUrl() == FAlikeUrls.second)
            return true;
        if (node1.PathFromBaseUrl("test") != node2.PathFromBaseUrl("test"))
            return false;

        // Only a yes is worth keeping, as a no ends the whole comparison.
        FAlikeUrls = {node1.BaseUrl(), node2.BaseUrl()};
        return true;
    }

    bool ListsEqual(TNodeSpan nodes1, TNodeSpan nodes2)
    {
        // Lists of different lengths are unequal, which lets the merge and the interpolation take
        // the length from one side alone.
        return std::ranges::equal(nodes1, nodes2, [&](TX3DNode* a, TX3DNode* b) { return NodesEqual(*a, *b); });
    }

    bool FieldsEqual(const TX3DField& field1, const TX3DField& field2)
    {
        if (field1.Type() != field2.Type())
            return false;
        // Fields that a node declares for itself are not the same ones merely for standing at the same index.
        if (field1.IsInterfaceDeclaration() &&
            (field1.X3DName() != field2.X3DName() || field1.AccessType() != field2.AccessType()))
            return false;

        if (const auto* single = field1.As<TSFNode>())
            return NodeFieldsEqual(*single, *field2.As<TSFNode>());
        if (const auto* list = field1.As<TMFNode>())
            return ListFieldsEqual(*list, *field2.As<TMFNode>());
        if (const auto* image = field1.As<TSFImage>())
            return image->Value().IsEqual(field2.As<TSFImage>()->Value());
        // A field that can be interpolated only needs the same number of values: 8 points against
        // 8 others pass, 8 against 9 do not. Any other field has to be equal, since nothing lies
        // between two different values of it.
        return field1.CanAssignLerp() ? field1.ValueCount() == field2.ValueCount() : field1.Equals(field2);
    }

    /// As weak links, lists that hold weak items are not compared further.
    bool ListFieldsEqual(const TMFNode& list1, const TMFNode& list2)
    {
        if (list1.HasWeakItems() || list2.HasWeakItems())
            return list1.HasWeakItems() && list2.HasWeakItems() && list1.Count() == list2.Count();
        return ListsEqual(list1.Items(), list2.Items());
    }

    bool NodeFieldsEqual(const TSFNode& field1, const TSFNode& field2)
    {
        if (field1.Child() && field2.Child())
            return NodesEqual(*field1.Child(), *field2.Child());
        // A node against nothing fails. Two weak links pass without a look at what they point to.
        return (field1.WeakLink() && field2.WeakLink()) || (!field1.Value() && !field2.Value());
    }

    TPairResults<bool> FResults;
    std::pair<std::string, std::string> FAlikeUrls;
};

// Makes the first graph use the nodes of the second wherever a node and all below it are equal.
// The result says whether everything was, but equal parts are shared even when it is false.
class TMerger {
public:
    bool Merge(TX3DNode& node1, TX3DNode& node2)
    {
        return &node1 == &node2 || FResults.Get(node1, node2, [&] { return MergeContents(node1, node2); });
    }

private:
    bool MergeContents(TX3DNode& node1, TX3DNode& node2)
    {
        if (!node1.VRML1Children().empty() && !MergeLists(node1.EditVRML1Children(), node2.VRML1Children()))
            return false;

        const auto fields1 = node1.Fields(), fields2 = node2.Fields();
        bool equal = true;
        // `&=` does not cut the evaluation short as `&&` would, so the fields after a difference
        // are still merged.
        for (size_t index = 0; index < fields1.size(); ++index)
            equal &= MergeFields(fields1[index], fields2[index]);
        return equal;
    }

    bool MergeFields(TX3DField& field1, const TX3DField& field2)
    {
        if (auto* single = field1.As<TSFNode>())
            return MergeNodeFields(*single, *field2.As<TSFNode>());
        // Lists with weak items are left alone and count as equal, so a difference in them does
        // not make a frame of its own.
        if (auto* list = field1.As<TMFNode>())
            return list->HasWeakItems() || field2.As<TMFNode>()->HasWeakItems() ||
                   MergeLists(*list, field2.As<TMFNode>()->Items());
        // A field that cannot be interpolated was already found equal by the structure comparison,
        // so only the others are compared.
        return !field1.CanAssignLerp() || field1.Equals(field2);
    }

    bool MergeNodeFields(TSFNode& field1, const TSFNode& field2)
    {
        // Nothing to merge: the structure comparison has shown that both are empty or both are
        // weak links.
        if (!field1.Child() || !field2.Child())
            return true;
        if (!Merge(*field1.Child(), *field2.Child()))
            return false;

        // Reached only when the child is equal as a whole. The child that is replaced may be freed
        // here, if nothing else uses it.
        field1.SetValue(field2.Child());
        return true;
    }

    bool MergeLists(TMFNode& list1, TNodeSpan nodes2)
    {
        bool equal = true;
        for (size_t index = 0; index < nodes2.size(); ++index) {
            // Items are replaced in place, so the indexes of the rest stay valid, and an unequal
            // item keeps its node with whatever was merged inside it.
            if (Merge(*list1.Item(index), *nodes2[index]))
                list1.Replace(index, nodes2[index]);
            else
                equal = false;
        }
        return equal;
    }

    TPairResults<bool> FResults;
};

// Builds new nodes only where the two graphs have different ones, and changes neither of them.
class TInterpolator {
public:
    explicit TInterpolator(float amount) : FAmount(amount) {}

    TNodeRef Lerp(TX3DNode& node1, TX3DNode& node2)
    {
        // The kept results also preserve sharing: a shape that both graphs use twice becomes one
        // new node used twice, not two copies.
        return &node1 == &node2 ? &node1 : FResults.Get(node1, node2, [&] { return NewNodeBetween(node1, node2); });
    }

private:
    TNodeRef NewNodeBetween(TX3DNode& node1, TX3DNode& node2)
    {
        // The new node needs the same fields in the same order as `node1`, because the loop below
        // fills them by index.
        TNodeRef result = CreateWithMembers(node1);
        if (auto* root = NodeCast<TX3DRootNode>(result))
            root->InternalAssignRootNodeProps(*NodeCast<TX3DRootNode>(&node1));
        else if (auto* inlined = NodeCast<TInlineNode>(result))
            inlined->LoadedInlineDirectly();

        if (!node1.VRML1Children().empty())
            LerpLists(result->EditVRML1Children(), node1.VRML1Children(), node2.VRML1Children());

        const auto fields = result->Fields(), fields1 = node1.Fields(), fields2 = node2.Fields();
        for (size_t index = 0; index < fields1.size(); ++index)
            LerpFields(fields[index], fields1[index], fields2[index]);
        return result;
    }

    // Takes the first graph's value wherever there is nothing to interpolate: for lists with weak
    // items, for equal fields and for types that have no values in between.
    void LerpFields(TX3DField& result, const TX3DField& field1, const TX3DField& field2)
    {
        if (auto* single = result.As<TSFNode>())
            LerpNodeFields(*single, *field1.As<TSFNode>(), *field2.As<TSFNode>());
        else if (auto* list = result.As<TMFNode>(); list && field1.As<TMFNode>()->HasWeakItems())
            list->AssignItems(field1.As<TMFNode>()->Items(), field1.As<TMFNode>());
        else if (list)
            LerpLists(*list, field1.As<TMFNode>()->Items(), field2.As<TMFNode>()->Items());
        else if (field1.CanAssignLerp() && !field1.Equals(field2))
            result.AssignLerp(FAmount, field1, field2);
        else
            result.AssignValue(field1); // Equal arrays are shared among all frames this way.
    }

    void LerpNodeFields(TSFNode& result, const TSFNode& field1, const TSFNode& field2)
    {
        if (field1.Child() && field2.Child()) {
            result.SetValue(Lerp(*field1.Child(), *field2.Child()));
            return;
        }

        // The link is made weak before it gets its value, so that the target is not held as a
        // child even for a moment.
        if (field1.WeakLink() && !result.WeakLink())
            result.SetWeakLink(true);
        result.SetValue(field1.Value());
    }

    void LerpLists(TMFNode& result, TNodeSpan nodes1, TNodeSpan nodes2)
    {
        // Whatever items the new node started with must go, or the interpolated ones would be
        // added after them.
        result.Clear();
        for (size_t index = 0; index < nodes1.size(); ++index)
            result.Add(Lerp(*nodes1[index], *nodes2[index]));
    }

    float FAmount;
    TPairResults<TNodeRef> FResults;
};

} // namespace

bool CheckNodesStructurallyEqual(TX3DNode& model1, TX3DNode& model2)
{
    // Each call starts with no kept results, so the graphs may be changed between calls.
    return TStructureComparison().NodesEqual(model1, model2);
}

bool NodesMerge(TX3DNode& model1, TX3DNode& model2)
{
    return TMerger().Merge(model1, model2);
}

TNodeRef NodesLerp(float amount, TX3DNode& model1, TX3DNode& model2)
{
    // The kept nodes belong to one amount, so an interpolator cannot serve for another.
    return TInterpolator(amount).Lerp(model1, model2);
}

} // namespace tarn
