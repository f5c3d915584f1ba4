#pragma once

#include "base/os/Process.h"
#include "x3d/nodes/networking/AnchorNodeFields.h"

namespace tarn {

class TAbstractViewpointNode;
class TX3DRootNode;

/// Gets the links that lead to no model, and tells whether it could open them.
inline bool (*AnchorDocumentOpener)(std::string_view url) = OpenUrl;

/// What the scene is to do after a click on an Anchor. Either may be null.
struct TAnchorTarget {
    /// The model to show in place of the present one.
    TNodePtr<TX3DRootNode> NewRootNode = {};
    /// Where the new model was read from.
    std::string NewUrl;
    /// To be bound. It is in the new model if there is one, else in the present one.
    TAbstractViewpointNode* NewViewpoint = nullptr;
};

/// A group whose shapes are a link to a model, a viewpoint or a document.
class TAnchorNode : public TAnchorNodeFields {
public:
    /// Follows the first entry of "url" that works; each that fails is a warning. A document is opened at once, but
    /// never a local program. `currentRootNode` may be null.
    std::optional<TAnchorTarget> LoadAnchor(TX3DRootNode* currentRootNode) const;

    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }

protected:
    void AddOwnState(TX3DGraphTraverseState& state, bool& wasPointingDeviceSensor) override;
};

} // namespace tarn
