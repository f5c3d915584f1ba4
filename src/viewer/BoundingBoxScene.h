#pragma once

#include "viewer/InternalScene.h"
#include "x3d/graph/NodePtr.h"

namespace tarn {

class TBoxNode;
class TShapeNode;
class TTransformNode;

/// A green wireframe box.
class TBoundingBoxScene : public TInternalScene {
public:
    TBoundingBoxScene();
    ~TBoundingBoxScene() override;

    /// Shows that box, or nothing for an empty one.
    void UpdateBox(const TBox3D& box);

    /// The box shown; empty while none is.
    TBox3D Box() const;

private:
    TNodePtr<TTransformNode> FTransform;
    TNodePtr<TBoxNode> FBox;
    TNodePtr<TShapeNode> FShape;
};

} // namespace tarn
