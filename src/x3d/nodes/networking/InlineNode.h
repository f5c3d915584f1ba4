#pragma once

#include "base/text/StringMap.h"
#include "x3d/nodes/grouping/BoundedNode.h"
#include "x3d/nodes/networking/InlineNodeFields.h"
#include "x3d/nodes/networking/InliningNode.h"

namespace tarn {

class TX3DNodeNames;
class TX3DRootNode;

/// Whether an Inline loads its model as soon as it is read. A conversion, which writes the Inline and not what it
/// loads, clears it: then an Inline loads when an IMPORT names it.
inline bool InlinesLoadWhenRead = true;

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

    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stack) override;
    void ParseAfter(TX3DReaderNames& reader) override;
    void DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState& state) override;

    /// For an IMPORT that names this node while its file is read: loads, if the node waited for it, and `importable`
    /// gets what the model exports.
    void PrepareImport(TStringMap<TX3DNodeNames>& importable);

protected:
    /// Runs after each successful load, when the root has become the child.
    virtual void AfterLoadInlined() {}
    /// Whether the model may be the one that other Inlines of its file show: not where the node changes it, or hands
    /// it to others who may.
    virtual bool MayShareModel() const { return true; }

private:
    void EnsureLoaded() override { LoadInlined(false); }
    void DropContent() override { VRML1ChildrenClear(); }

    void CheckNotInside(std::string_view url);
    void OfferExports(TStringMap<TX3DNodeNames>& importable, TX3DNodeNames exported) const;

    /// The unit of length of the file that the node was read in, for a load that waited for an IMPORT.
    double FReadLengthConversionFactor = 1;
};

} // namespace tarn
