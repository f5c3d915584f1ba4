#pragma once

// Each of these appends its step to the transformation of the state, for the nodes that follow it.

#include "base/SaidOnce.h"
#include "x3d/nodes/vrml1/MatrixTransformNode_1Fields.h"
#include "x3d/nodes/vrml1/RotationNode_1Fields.h"
#include "x3d/nodes/vrml1/RotationXYZNode_1Fields.h"
#include "x3d/nodes/vrml1/ScaleNode_1Fields.h"
#include "x3d/nodes/vrml1/Texture2TransformNode_1Fields.h"
#include "x3d/nodes/vrml1/TransformNode_1Fields.h"
#include "x3d/nodes/vrml1/TranslationNode_1Fields.h"

namespace tarn {

class TMatrixTransformNode_1 : public TMatrixTransformNode_1Fields {
public:
    void MiddleTraverse(TX3DGraphTraverseStateStack& stack) override;

private:
    TSaidOnce FWarnedNotAffine;
};

class TRotationNode_1 : public TRotationNode_1Fields {
public:
    void MiddleTraverse(TX3DGraphTraverseStateStack& stack) override;
};

class TRotationXYZNode_1 : public TRotationXYZNode_1Fields {
public:
    void MiddleTraverse(TX3DGraphTraverseStateStack& stack) override;
};

class TScaleNode_1 : public TScaleNode_1Fields {
public:
    void MiddleTraverse(TX3DGraphTraverseStateStack& stack) override;
};

class TTransformNode_1 : public TTransformNode_1Fields {
public:
    void MiddleTraverse(TX3DGraphTraverseStateStack& stack) override;
};

class TTranslationNode_1 : public TTranslationNode_1Fields {
public:
    void MiddleTraverse(TX3DGraphTraverseStateStack& stack) override;
};

/// Acts on the transformation of texture coordinates.
class TTexture2TransformNode_1 : public TTexture2TransformNode_1Fields {
public:
    /// Scales and rotates around the centre, then translates: the reverse of the order in a TextureTransform.
    TMatrix4 TextureMatrixTransformation() const;

    void MiddleTraverse(TX3DGraphTraverseStateStack& stack) override;
};

} // namespace tarn
