#pragma once

#include "x3d/graph/Search.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/support/ModelText.h"
#include "x3d/support/RecordingScene.h"

namespace tarn {

/// A scene with one model, which knows where the nodes with a transformation stand.
class TPlacingScene : public TRecordingScene {
public:
    /// Takes statements in the classic encoding.
    void Load(const std::string& statements) { Attach(ModelFromText(ClassicFile(statements))); }

    void Attach(const TNodePtr<TX3DRootNode>& root)
    {
        Root = root;
        EnumerateNodes(*Root, [&](TX3DNode& node) { node.SetScene(this); });
        Rebuild();
    }

    void Rebuild()
    {
        Placements.clear();
        Traverse(*Root, TX3DNode::ClassInfo, [&](TX3DNode& node, auto& stack, const TTraversingInfo* parent) {
            if (parent && node.TransformFunctionality())
                Placements[&node].push_back(stack.PreviousTop().Transformation);
            return TTraversal::Continue;
        });
    }

    template <class T>
    T& Find(std::string_view name)
    {
        return FindNodeByName<T>(*Root, name);
    }

    TNodePtr<TX3DRootNode> Root;
};

} // namespace tarn
