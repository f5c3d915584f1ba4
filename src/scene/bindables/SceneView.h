#pragma once

#include "x3d/nodes/navigation/AbstractViewpointNode.h"

namespace tarn {

/// What a viewpoint of a scene shows.
struct TSceneView {
    /// Null for the default view.
    TAbstractViewpointNode* Node = nullptr;
    TProjectionType ProjectionType = TProjectionType::ptPerspective;
    TViewWithGravity View = {{{0, 0, 10}, {0, 0, -1}, {0, 1, 0}}, {0, 1, 0}};
};

} // namespace tarn
