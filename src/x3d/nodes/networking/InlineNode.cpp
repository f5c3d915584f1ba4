/*
 * Loads the model of an Inline and hangs its root under the node. Reading and traversal both lead
 * to LoadInlined, which takes the first URL that works, refuses a file that the node itself stands
 * in, and can collect the exported names for the reader. BeforeTraverse and AfterTraverse have to
 * pair up, because they raise and lower the depth that is held against the limit on nesting.
 */
#include "x3d/nodes/networking/InlineNode.h"

#include "x3d/cache/InlinedModels.h"
#include "x3d/cache/NodesCache.h"
#include "x3d/graph/Instancing.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/io/ReaderNames.h"

namespace tarn {

namespace {

void BindExports(const TX3DRootNode& root, TX3DNodeNames& names)
{
    // The statements are held weakly: one that is gone, or that has no node, is passed over.
    for (const auto& each : root.ExportedNames)
        if (const auto statement = each.lock(); statement && statement->ExportedNode)
            names.Bind(*statement->ExportedNode.Get(), true, statement->ExportedName());
}

} // namespace

TX3DRootNode* TInlineNode::Inlined() const
{
    return VRML1Children().empty() ? nullptr : NodeCast<TX3DRootNode>(VRML1Children().front());
}

// A node that got its URL from a prototype loads when the files around it have long been read.
void TInlineNode::CheckNotInside(std::string_view url)
{
    const std::string identity = ModelIdentity(url);
    const auto isSameFile = [&](TX3DNode& node) {
        return node.Is<TX3DRootNode>() && ModelIdentity(node.BaseUrl()) == identity;
    };
    // A match among the roots above would make the file contain itself. The exception ends up in
    // LoadFirstInlineUrl, which goes on to the next URL.
    if (SearchUpwards(*this, isSameFile))
        ThrowModelReferencesItself(url);
}

void TInlineNode::LoadInlined(bool canReload, double currentLengthConversionFactor, TX3DNodeNames* exported)
{
    // Emptied before any return, so that the caller is not left with the names of an earlier
    // model.
    if (exported)
        *exported = {};
    if (!BeginLoading(canReload))
        return;

    TNodePtr<TX3DRootNode> root;
    LoadFirstInlineUrl(FdUrl, [&](const std::string& url) {
        CheckNotInside(url);
        // The root around this node applies its own unit to the content too.
        root = LoadInlineModel(url, currentLengthConversionFactor, MayShareModel());
    });
    if (!root)
        return;

    if (exported)
        BindExports(*root, *exported);
    root->SaveAsRootNode = false;
    VRML1ChildAdd(root);
    AfterLoadInlined();
}

void TInlineNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    TInlineNodeFields::BeforeTraverse(stack);
    try {
        // At the limit, every URL is made to fail with an exception, so the nesting is reported
        // like any other failed load. BeginLoading marks the node as tried, so this is not
        // repeated at each traversal.
        if (stack.Top().InsideInline < MaxNestedModels)
            EnsureLoaded();
        else if (BeginLoading(false))
            LoadFirstInlineUrl(FdUrl, [](const std::string& url) { ThrowModelsNestTooDeeply(url); });
    } catch (...) {
        // The base has been entered but InsideInline has not been raised yet, so only the base's
        // part is undone here.
        TInlineNodeFields::AfterTraverse(stack);
        throw;
    }
    ++stack.Top().InsideInline;
}

void TInlineNode::AfterTraverse(TX3DGraphTraverseStateStack& stack)
{
    // Undone in the reverse order of BeforeTraverse, so that the count is lowered on the state
    // where it was raised.
    --stack.Top().InsideInline;
    TInlineNodeFields::AfterTraverse(stack);
}

void TInlineNode::ParseAfter(TX3DReaderNames& reader)
{
    reader.Instancing().EndCountBeforeLoading();
    TX3DNodeNames exported;
    LoadInlined(false, reader.LengthConversionFactor, X3DName().empty() ? nullptr : &exported);
    if (!exported.IsEmpty())
        reader.Importable.insert_or_assign(X3DName(), std::move(exported));
}

void TInlineNode::DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState&)
{
    // Without the flag, the copy would load again when it is traversed.
    FInlinedLoaded = static_cast<const TInlineNode&>(source).FInlinedLoaded;
}

} // namespace tarn
