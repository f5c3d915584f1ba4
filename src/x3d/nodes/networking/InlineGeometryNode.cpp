/*
 * Lets a geometry from another file stand in the graph as if it were written in place. Loading
 * keeps a shared hold on the root of that file and a plain pointer to one geometry inside it.
 * Proxy hands out altered copies of that geometry, so the loaded nodes stay as they were read. The
 * load runs after parsing, or on traversal if it was not tried by then.
 */
#include "x3d/nodes/networking/InlineGeometryNode.h"

#include "base/url/Uri.h"
#include "x3d/cache/X3DCache.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/Instancing.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/io/ReaderNames.h"
#include "x3d/nodes/geometry3d/ElevationGridNode.h"
#include "x3d/nodes/geometry3d/ExtrusionNode.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/geospatial/GeoElevationGridNode.h"

namespace tarn {

namespace {

void ApplySmooth(TAbstractGeometryNode& geometry, bool smooth)
{
    const float creaseAngle = smooth ? SmoothCreaseAngle : 0;

    // The types with a crease angle come first, so that they do not fall into the last branch.
    // There, a geometry that brings its own normals is left alone, since a new normalPerVertex
    // would change what those normals apply to.
    if (auto* grid = NodeCast<TElevationGridNode>(&geometry))
        grid->SetCreaseAngle(creaseAngle);
    else if (auto* faces = NodeCast<TIndexedFaceSetNode>(&geometry))
        faces->SetCreaseAngle(creaseAngle);
    else if (auto* extrusion = NodeCast<TExtrusionNode>(&geometry))
        extrusion->SetCreaseAngle(creaseAngle);
    else if (auto* geoGrid = NodeCast<TGeoElevationGridNode>(&geometry))
        geoGrid->SetCreaseAngle(creaseAngle);
    else if (auto* composed = NodeCast<TAbstractComposedGeometryNode>(&geometry);
             composed && !composed->FdNormal.Value())
        composed->SetNormalPerVertex(smooth);
}

} // namespace

void TInlineGeometryNode::ParseAfter(TX3DReaderNames& reader)
{
    reader.Instancing().EndCountBeforeLoading();
    LoadInlined(false);
}

void TInlineGeometryNode::LoadInlined(bool canReload)
{
    if (!BeginLoading(canReload))
        return;

    LoadFirstInlineUrl(FdUrl, [&](const std::string& url) {
        // The deleter gives the root back to the cache once the last node that shares it, deep
        // copies included, has let go.
        FInlineRoot.reset(X3DCache().LoadNode(url), [](TX3DRootNode* root) { X3DCache().FreeNode(root); });

        // With "shapes.x3d#Box" the geometry named Box is looked up, with "shapes.x3d" the first
        // one. If there is none, the pointer is null but nothing is thrown, so the later URLs are
        // not tried.
        const std::string_view name = UriGetAnchor(url);
        FInlineGeometry = name.empty() ? TryFindNode<TAbstractGeometryNode>(*FInlineRoot)
                                       : TryFindNodeByName<TAbstractGeometryNode>(*FInlineRoot, name);
    });
}

void TInlineGeometryNode::DropContent()
{
    // The pointer leads into the root, so it is cleared before the root may be freed.
    FInlineGeometry = nullptr;
    FInlineRoot.reset();
}

TGeometryProxy TInlineGeometryNode::Proxy(const TX3DGraphTraverseState& state)
{
    if (!FInlineGeometry)
        return {};

    const TNodePtr<TAbstractGeometryNode> copy = DeepCopy(*FInlineGeometry);
    ApplySmooth(*copy, Smooth());
    if (TGeometryProxy inner = copy->Proxy(state))
        return inner;
    return {copy};
}

size_t TInlineGeometryNode::VerticesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy)
{
    return FInlineGeometry ? TInlineGeometryNodeFields::VerticesCount(state, proxy) : 0;
}

size_t TInlineGeometryNode::TrianglesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy)
{
    return FInlineGeometry ? TInlineGeometryNodeFields::TrianglesCount(state, proxy) : 0;
}

void TInlineGeometryNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    EnsureLoaded();
    // Raised only after the load, so an exception from it leaves the count as it was.
    ++stack.Top().InsideInline;
}

void TInlineGeometryNode::AfterTraverse(TX3DGraphTraverseStateStack& stack)
{
    --stack.Top().InsideInline;
}

void TInlineGeometryNode::DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState&)
{
    const auto& original = static_cast<const TInlineGeometryNode&>(source);
    FInlinedLoaded = original.FInlinedLoaded;
    // The copy shares the root rather than loading it again, which keeps the plain pointer valid
    // even after the original has dropped its content.
    FInlineRoot = original.FInlineRoot;
    FInlineGeometry = original.FInlineGeometry;
}

} // namespace tarn
