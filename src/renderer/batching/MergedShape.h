#pragma once

#include "renderer/batching/Mergeability.h"
#include "renderer/pipeline/CollectedShape.h"
#include "x3d/graph/NodePtr.h"

#include <memory>

namespace tarn {

class TAbstractComposedGeometryNode;
class TCoordinateNode;
class TShapeNode;
class TTextureCoordinateNode;

/// A shape whose geometry is refilled in each pass with that of several others.
class TMergedShape {
public:
    explicit TMergedShape(TMergePipeline pipeline);
    ~TMergedShape();

    /// Empties it, takes on the look of `first` and adds its geometry.
    void Begin(const TCollectedShape& first);
    /// The shape must be `Mergeable` with the first.
    void Add(const TCollectedShape& source);
    /// Makes it ready for drawing.
    void Finish();
    /// Lets go of all that it has borrowed from the first.
    void Release();

    const TCollectedShape& Collected() const { return FCollected; }

private:
    void CopyGeometrySettings(const TAbstractComposedGeometryNode& source);

    TMergePipeline FPipeline;
    TNodePtr<TShapeNode> FShapeNode;
    TNodePtr<TAbstractComposedGeometryNode> FGeometry;
    TNodePtr<TCoordinateNode> FCoords;
    /// Null in a pipeline without them.
    TNodePtr<TTextureCoordinateNode> FTexCoords;
    std::unique_ptr<TGLShape> FShape;

    TCollectedShape FCollected;
    /// Else the positions are in world coordinates.
    bool FInSceneCoordinates = false;
};

} // namespace tarn
