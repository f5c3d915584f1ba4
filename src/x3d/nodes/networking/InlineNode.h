#pragma once

#include "x3d/nodes/grouping/BoundedNode.h"
#include "x3d/nodes/networking/InlineNodeFields.h"
#include "x3d/nodes/networking/InliningNode.h"

namespace tarn {

class TX3DNodeNames;
class TX3DRootNode;

/// Places the model of another file in the graph, as its only VRML 1.0 child. It loads when it is read, or else when it
/// is first traversed.
class TInlineNode : public TInliningNode<TBoundedNode<TInlineNodeFields>> {
public:
    /// Null when nothing is loaded, or when the root has been replaced by another kind of node.
    TX3DRootNode* Inlined() const;

    /// Failures are warnings. The factor is the unit of length of the file that the node stands in. `exported` becomes
    /// the names that the loaded file exports.
    void LoadInlined(bool canReload, double currentLengthConversionFactor = 1, TX3DNodeNames* exported = nullptr);
    /// For a loader that has made the child itself.
    void LoadedInlineDirectly() { FInlinedLoaded = true; }
    /// Whether what the loaded model does to the state ends with the node.
    virtual bool SeparatesModel() const { return true; }

    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stack) override;
    void ParseAfter(TX3DReaderNames& reader) override;
    void DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState& state) override;

protected:
    /// Runs after each successful load, when the root has become the child.
    virtual void AfterLoadInlined() {}
    /// Whether the model may be the one that other Inlines of its file show: not where the node changes it, or hands
    /// it to others who may.
    virtual bool MayShareModel() const { return true; }

private:
    bool SeparateGroup(TX3DGraphTraverseStateStack&) override { return SeparatesModel(); }
    void EnsureLoaded() override { LoadInlined(false); }
    void DropContent() override { VRML1ChildrenClear(); }

    void CheckNotInside(std::string_view url);
};

} // namespace tarn
