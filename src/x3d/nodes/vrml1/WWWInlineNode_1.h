#pragma once

#include "x3d/nodes/vrml1/WWWInlineNode_1Fields.h"

namespace tarn {

/// Unless "separate" is set, what the loaded file does to the state reaches the nodes after this one.
class TWWWInlineNode_1 : public TWWWInlineNode_1Fields {
public:
    bool SeparatesModel() const override { return Separate(); }
};

} // namespace tarn
