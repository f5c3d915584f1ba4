#pragma once

#include "x3d/nodes/vrml1/WWWInlineNode_1Fields.h"

namespace tarn {

/// Unless "separate" is set, what the loaded file does to the state reaches the nodes after this one.
class TWWWInlineNode_1 : public TWWWInlineNode_1Fields {
protected:
    bool SeparateGroup(TX3DGraphTraverseStateStack&) override { return Separate(); }
};

} // namespace tarn
