#pragma once

#include "x3d/nodes/networking/InlineGeometryNodeFields.h"
#include "x3d/nodes/networking/InliningNode.h"

namespace tarn {

class TX3DRootNode;

/// Stands for a geometry of another file: the one named after "#" in the URL, or else the first.
class TInlineGeometryNode : public TInliningNode<TInlineGeometryNodeFields> {
public:
    /// Failures are warnings; a file without the geometry is none.
    void LoadInlined(bool canReload);

    /// A copy of the geometry with "smooth" applied; or the proxy of that copy, if it needs one.
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
    size_t VerticesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy) override;
    size_t TrianglesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy) override;

    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stack) override;
    void ParseAfter(TX3DReaderNames& reader) override;
    void DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState& state) override;

private:
    void EnsureLoaded() override { LoadInlined(false); }
    void DropContent() override;

    /// Holds a reference in the nodes cache.
    std::shared_ptr<TX3DRootNode> FInlineRoot;
    /// Within that root.
    const TAbstractGeometryNode* FInlineGeometry = nullptr;
};

} // namespace tarn
