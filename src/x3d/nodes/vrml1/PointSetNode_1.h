#pragma once

#include "x3d/nodes/vrml1/PointSetNode_1Fields.h"

namespace tarn {

class TPointSetNode_1 : public TPointSetNode_1Fields {
public:
    /// Those of the state's points that lie in the node's range. A negative "numPoints" runs to the last.
    std::optional<TCoordinates> InternalCoord(const TX3DGraphTraverseState& state) override;
    bool Lit(const TX3DGraphTraverseState&) override { return false; }
};

} // namespace tarn
