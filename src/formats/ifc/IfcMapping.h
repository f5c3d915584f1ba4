#pragma once

#include "x3d/graph/NodePtr.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tarn {

class TIfcEntity;
class TIfcFile;
class TShapeNode;
class TTransformNode;
class TX3DNode;
class TX3DRootNode;

/// Shows an IFC model as a graph (IfcToX3D.h) and remembers which shape shows which product, so that a program can
/// pick a shape and find its product, show the bounding boxes, and rebuild the graph from a changed model while the
/// nodes that are still there stay.
///
/// The products are the model's: the mapping must not outlive the files that it was given.
class TTarnIfcMapping {
public:
    TTarnIfcMapping() = default;
    TTarnIfcMapping(const TTarnIfcMapping&) = delete;
    TTarnIfcMapping& operator=(const TTarnIfcMapping&) = delete;
    ~TTarnIfcMapping();

    /// Replaces the graph by one of the model; its nodes take the base URL.
    void Load(TIfcFile& ifc, const std::string& baseUrl);
    /// Builds the graph of the model again and merges it into the current one: where both have the same structure,
    /// every node stays and takes the new values, sent as events; otherwise the root's children are replaced. Before
    /// any `Load` it is a `Load` with the empty base URL.
    void Update(TIfcFile& ifc);

    /// Null before the first `Load`.
    TX3DRootNode* RootNode() const;

    /// The product that the shape shows, or null.
    const TIfcEntity* NodeToProduct(const TShapeNode& shape) const;
    /// Every shape that shows the product.
    std::vector<TShapeNode*> ProductToNodes(const TIfcEntity& product) const;
    /// Maps the shape to the product, in place of any other, for as long as the shape lives; with null, nothing.
    void ConnectShapeAndProduct(TShapeNode& shape, const TIfcEntity* product);

    /// Shows or hides the wireframe boxes of IfcBoundingBox items, which are made hidden. Nothing before `Load`.
    void ShowDebugShapes(bool show);
    bool DebugShapesShown() const { return FShowDebugShapes; }

    /// Whether each product keeps its Transform, so that moving it (SetProductTranslation) moves what is shown at
    /// once. Then the model must be shown by this mapping alone. Throws EInternalError once a graph is loaded.
    bool OptimizeAssumingOneMapping() const { return FOptimizeAssumingOneMapping; }
    void SetOptimizeAssumingOneMapping(bool value);

private:
    TNodePtr<TX3DRootNode> BuildRoot(TIfcFile& ifc);
    bool MergeNodes(TX3DNode* old, TX3DNode* fresh);
    void ShapeFreed(TX3DNode& shape);

    std::string FBaseUrl;
    TNodePtr<TX3DRootNode> FRootNode;
    std::unordered_map<const TShapeNode*, const TIfcEntity*> FShapeToProduct;
    bool FShowDebugShapes = false;
    bool FOptimizeAssumingOneMapping = false;
    /// While a merge runs: the Transforms of the new graph and the old ones that stay in their place.
    std::unordered_map<TTransformNode*, TTransformNode*> FKeptTransforms;
};

} // namespace tarn
