#pragma once

// A VRML 1.0 node changes the state for all that follows it. The groups differ in how much of that they take back at
// their end; a plain Group takes back nothing.

#include "base/SaidOnce.h"
#include "math/Transformation.h"
#include "x3d/nodes/vrml1/AbstractSeparatorNode_1Fields.h"
#include "x3d/nodes/vrml1/LODNode_1Fields.h"
#include "x3d/nodes/vrml1/SwitchNode_1Fields.h"
#include "x3d/nodes/vrml1/TransformSeparatorNode_1Fields.h"

namespace tarn {

/// Takes back everything. The last LocalFog among its children applies to all of them.
class TAbstractSeparatorNode_1 : public TAbstractSeparatorNode_1Fields {
public:
    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stack) override;
};

/// Takes back only the transformation.
class TTransformSeparatorNode_1 : public TTransformSeparatorNode_1Fields {
public:
    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stack) override;

private:
    TTransformation FOriginalTransformation;
};

class TSwitchNode_1 : public TSwitchNode_1Fields {
public:
    /// The value of "whichChild" that makes the node a Group.
    static constexpr int32_t AllChildren = -3;

    bool DirectEnumerateActive(TChildVisitor visit) override;
};

/// Always shows its most detailed level.
class TLODNode_1 : public TLODNode_1Fields {
public:
    /// Warns, once, when there is none.
    bool DirectEnumerateActive(TChildVisitor visit) override;

private:
    TSaidOnce FWarnedNoChildren;
};

} // namespace tarn
