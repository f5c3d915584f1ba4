#include "viewer/SceneChanges.h"

#include "renderer/Scene.h"
#include "x3d/graph/ReplaceChildren.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/statements/ImportExport.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/geometry3d/ElevationGridNode.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/networking/InlineNode.h"
#include "x3d/nodes/rendering/AbstractComposedGeometryNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/vrml1/AbstractIndexedNode_1.h"
#include "x3d/nodes/vrml1/NormalBindingNode_1.h"
#include "x3d/nodes/vrml1/ShapeHintsNode_1.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tarn {
namespace {

/// Every node of the class once, however many paths lead to it: a field set once is set in each place of the node.
template <class T, class F>
void ChangeEachNode(TX3DNode& root, F change)
{
    // Gathered before any change, as a change may take nodes out of the graph that the search is going through.
    std::vector<TNodePtr<T>> found;
    SearchNodes(root, [&](TX3DNode& node) {
        if (T* typed = NodeCast<T>(&node))
            found.emplace_back(typed);
        return false;
    });
    for (const TNodePtr<T>& node : found)
        change(*node);
}

/// Takes out of the graph every child of one of the classes or a descendant of one, wherever it stands.
void RemoveNodeClasses(TX3DNode& root, std::initializer_list<const TNodeClass*> classes)
{
    EnumerateReplaceChildren(root, [&](TX3DNode&, TX3DNode& child) {
        const bool removed = std::ranges::any_of(
            classes, [&](const TNodeClass* nodeClass) { return child.Class().InheritsFrom(*nodeClass); });
        return removed ? TNodeRef() : TNodeRef(&child);
    });
}

void NoNormals(TX3DRootNode& root)
{
    ChangeEachNode<TAbstractIndexedNode_1>(root, [](TAbstractIndexedNode_1& node) { node.FdNormalIndex.SetValue({}); });
    ChangeEachNode<TAbstractComposedGeometryNode>(
        root, [](TAbstractComposedGeometryNode& node) { node.FdNormal.SetValue({}); });
    ChangeEachNode<TElevationGridNode>(root, [](TElevationGridNode& node) { node.FdNormal.SetValue({}); });
    RemoveNodeClasses(root, {&TNormalNode::ClassInfo, &TNormalBindingNode_1::ClassInfo});
}

void NoSolidObjects(TX3DRootNode& root)
{
    ChangeEachNode<TShapeHintsNode_1>(
        root, [](TShapeHintsNode_1& node) { node.FdShapeType.SetValue(static_cast<int>(TVRML1ShapeType::vsUnknown)); });
    ChangeEachNode<TAbstractGeometryNode>(root, [](TAbstractGeometryNode& node) {
        if (TSFBool* solid = node.SolidField())
            solid->SetValue(false);
    });
}

void NoConvexFaces(TX3DRootNode& root)
{
    ChangeEachNode<TShapeHintsNode_1>(
        root, [](TShapeHintsNode_1& node) { node.FdFaceType.SetValue(static_cast<int>(TVRML1FaceType::vfUnknown)); });
    ChangeEachNode<TAbstractGeometryNode>(root, [](TAbstractGeometryNode& node) {
        if (TSFBool* convex = node.ConvexField())
            convex->SetValue(false);
    });
    // VRML 1.0 faces are convex unless a ShapeHints before them says otherwise.
    if (root.ForceVersion && root.ForceVersion->Major <= 1) {
        const auto hints = MakeNode<TShapeHintsNode_1>({}, root.BaseUrl());
        hints->FdFaceType.SetValue(static_cast<int>(TVRML1FaceType::vfUnknown));
        root.FdChildren.Insert(0, hints);
    }
}

/// The group of each Inline, and the models whose Inlines have become groups. An Inline that is used again becomes
/// the same group, and a model that Inlines share is changed once. The groups of the Inlines of a shared model hold
/// one named group of its nodes, so that a file written of them names it once and uses it again.
struct TInlineGroups {
    std::unordered_map<const TX3DNode*, TNodeRef> Groups;
    /// By model: the group of its first Inline, and then the group of its nodes that all its Inlines hold.
    std::unordered_map<const TX3DNode*, TNodeRef> FirstGroups;
    std::unordered_map<const TX3DNode*, TNodeRef> Contents;
    /// What the pointers above point to lives until the end, so that no other node takes its place.
    TNodeRefs Kept;
};

/// What an inlined file holds besides its nodes goes with them: the routes that animate them, the prototypes of their
/// instances, and its imports and exports, which name them.
void MoveStatements(TX3DNode& from, TX3DNode& to)
{
    TNodeStatements& source = from.EditStatements();
    TNodeStatements& target = to.EditStatements();
    const auto move = [](auto& items, auto& into) {
        into.insert(into.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        items.clear();
    };
    // Their places in the file that was inlined mean nothing among the group's fields: the prototypes go before the
    // children, which may be their instances, and the rest after them, as they name the children.
    for (const auto& prototype : source.Prototypes)
        prototype->SetPositionInParent(NoPosition);
    const auto after = [](const auto& statements) {
        for (const auto& statement : statements)
            statement->SetPositionInParent(std::max(statement->PositionInParent(), 0));
    };
    after(source.Routes);
    after(source.Imports);
    after(source.Exports);
    move(source.Prototypes, target.Prototypes);
    move(source.Routes, target.Routes);
    move(source.Imports, target.Imports);
    move(source.Exports, target.Exports);
}

void ConvertInlines(TX3DRootNode& root, TInlineGroups& done)
{
    EnumerateReplaceChildren(root, [&](TX3DNode&, TX3DNode& child) -> TNodeRef {
        auto* inlineNode = NodeCast<TInlineNode>(&child);
        if (!inlineNode)
            return TNodeRef(&child);
        const auto [entry, isNew] = done.Groups.try_emplace(inlineNode);
        if (!isNew)
            return entry->second;
        const auto group = MakeNode<TGroupNode>(inlineNode->X3DName(), inlineNode->BaseUrl());
        entry->second = group;
        done.Kept.emplace_back(inlineNode);
        // A file that did not load leaves an empty group.
        TX3DRootNode* inlined = inlineNode->Inlined();
        if (!inlined)
            return group;
        const auto [first, isFirst] = done.FirstGroups.try_emplace(inlined, group);
        if (isFirst) {
            done.Kept.emplace_back(inlined);
            ConvertInlines(*inlined, done);
            group->FdChildren.SetValue(TNodeRefs(inlined->Children().begin(), inlined->Children().end()));
            MoveStatements(*inlined, *group);
            return group;
        }
        TNodeRef& content = done.Contents[inlined];
        if (!content) {
            content = MakeNode<TGroupNode>("Inlined" + std::to_string(done.Contents.size()), inlined->BaseUrl());
            NodeCast<TGroupNode>(content.Get())
                ->FdChildren.SetValue(TNodeRefs(inlined->Children().begin(), inlined->Children().end()));
            MoveStatements(*first->second, *content);
            NodeCast<TGroupNode>(first->second.Get())->FdChildren.SetValue(TNodeRefs{content});
        }
        group->FdChildren.SetValue(TNodeRefs{content});
        return group;
    });
}

void ConvertInlines(TX3DRootNode& root)
{
    TInlineGroups done;
    ConvertInlines(root, done);
    // The nodes that a file imported from an Inline are now its own, named as they are in the group: an import from
    // a group would name nothing when the file is read again.
    const auto dropImports = [&](TX3DNode& node) {
        std::erase_if(node.EditStatements().Imports, [&](const auto& statement) {
            return statement->InlineNode && done.Groups.contains(statement->InlineNode.Get());
        });
    };
    dropImports(root);
    for (const auto* groups : {&done.Groups, &done.Contents})
        for (const auto& [inlineNode, group] : *groups)
            if (group)
                dropImports(*group);
}

} // namespace

void ChangeNode(TSceneChanges changes, TX3DRootNode& root)
{
    if (changes.Contains(TSceneChange::scNoNormals))
        NoNormals(root);
    if (changes.Contains(TSceneChange::scNoSolidObjects))
        NoSolidObjects(root);
    if (changes.Contains(TSceneChange::scNoConvexFaces))
        NoConvexFaces(root);
    if (changes.Contains(TSceneChange::scConvertInlines))
        ConvertInlines(root);
}

void ChangeScene(TSceneChanges changes, TTarnScene& scene)
{
    TX3DRootNode* root = scene.RootNode();
    if (changes.IsEmpty() || !root)
        return;
    scene.BeforeNodesFree();
    ChangeNode(changes, *root);
    scene.ChangedAll();
}

} // namespace tarn
