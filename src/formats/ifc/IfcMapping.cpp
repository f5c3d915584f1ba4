/*
 * Turns an IFC model into an X3D graph and remembers which product each shape shows. Load builds
 * the graph; Update builds a second one and merges it into the first, so that nodes held elsewhere
 * stay valid, and replaces the root's children when the two differ in structure. The shape table
 * is shared by building, merging and lookup, and destruction notifications keep freed shapes out
 * of it.
 */
#include "formats/ifc/IfcMapping.h"

#include "base/Errors.h"
#include "formats/ifc/IfcFile.h"
#include "formats/ifc/IfcToX3D.h"
#include "x3d/fields/NodeFields.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/networking/InlineNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

#include <vector>

namespace tarn {

TTarnIfcMapping::~TTarnIfcMapping()
{
    // Shapes can outlive the mapping, as they do after IfcToX3D returns, and would otherwise
    // notify a destroyed object.
    for (const auto& [shape, product] : FShapeToProduct)
        const_cast<TShapeNode*>(shape)->RemoveDestructionNotification(Bind<&TTarnIfcMapping::ShapeFreed>(this));
}

TX3DRootNode* TTarnIfcMapping::RootNode() const
{
    return FRootNode.Get();
}

TNodePtr<TX3DRootNode> TTarnIfcMapping::BuildRoot(TIfcFile& ifc)
{
    return BuildIfcGraph(ifc, FBaseUrl, *this);
}

void TTarnIfcMapping::Load(TIfcFile& ifc, const std::string& baseUrl)
{
    // Stored before building because BuildRoot reads it, and kept so that a later Update uses the
    // same base.
    FBaseUrl = baseUrl;
    FRootNode = BuildRoot(ifc);
}

void TTarnIfcMapping::Update(TIfcFile& ifc)
{
    if (!FRootNode) {
        Load(ifc, "");
        return;
    }
    // Held until the end of the function, which keeps the fresh Transforms alive while
    // FKeptTransforms uses their addresses as keys.
    const TNodePtr<TX3DRootNode> fresh = BuildRoot(ifc);
    FKeptTransforms.clear();
    const bool matched = MergeNodes(FRootNode.Get(), fresh.Get());
    if (matched) {
        // The products that the new graph's Transforms show are shown by the old ones, which stay.
        ifc.ReplaceShownNodes(FKeptTransforms);
    } else {
        // Old children may be partly merged by now, so all of them are dropped. The root object
        // itself stays, and pointers to it remain good.
        FRootNode->FdChildren.Clear();
        for (TX3DNode* child : fresh->FdChildren.Items())
            FRootNode->FdChildren.Add(child);
    }
    FKeptTransforms.clear();
}

// Copies fresh into old, node by node, as long as both have the same structure. It stops at the
// first difference and undoes nothing, so after false the caller must discard what lies below the
// old root.
bool TTarnIfcMapping::MergeNodes(TX3DNode* old, TX3DNode* fresh)
{
    if (!old || !fresh)
        return !old && !fresh;
    // Equal classes are also what makes the later static_casts of fresh valid.
    if (&old->Class() != &fresh->Class())
        return false;
    if (auto* inlined = NodeCast<TInlineNode>(old)) {
        inlined->LoadInlined(false);
        static_cast<TInlineNode&>(*fresh).LoadInlined(false);
    }
    if (auto* root = NodeCast<TX3DRootNode>(old))
        root->InternalAssignRootNodeProps(static_cast<const TX3DRootNode&>(*fresh));
    old->SetX3DName(fresh->X3DName());
    old->SetBaseUrl(fresh->BaseUrl());

    const TNodeSpan oldChildren = old->VRML1Children();
    const TNodeSpan freshChildren = fresh->VRML1Children();
    if (oldChildren.size() != freshChildren.size())
        return false;
    for (size_t i = 0; i < oldChildren.size(); ++i)
        if (!MergeNodes(oldChildren[i], freshChildren[i]))
            return false;

    const auto oldFields = old->Fields();
    const auto freshFields = fresh->Fields();
    // Fields are paired by index, so their number and each pair's types have to agree even though
    // the classes are equal.
    if (oldFields.size() != freshFields.size())
        return false;
    for (size_t i = 0; i < oldFields.size(); ++i) {
        TX3DField& oldField = oldFields[i];
        const TX3DField& freshField = freshFields[i];
        if (oldField.Type() != freshField.Type())
            return false;
        if (const auto* freshNode = freshField.As<TSFNode>()) {
            if (!MergeNodes(oldField.As<TSFNode>()->Value(), freshNode->Value()))
                return false;
        } else if (const auto* freshNodes = freshField.As<TMFNode>()) {
            const TMFNode& oldNodes = *oldField.As<TMFNode>();
            if (oldNodes.Count() != freshNodes->Count())
                return false;
            for (size_t j = 0; j < oldNodes.Count(); ++j)
                if (!MergeNodes(oldNodes.Item(j), freshNodes->Item(j)))
                    return false;
        } else {
            // Only fields that hold no nodes get here; node fields are merged in place above, so
            // the old child nodes are kept.
            oldField.Send(freshField);
        }
    }

    // The old node stays in place of the new one, and shows what it shows.
    if (auto* shape = NodeCast<TShapeNode>(old))
        ConnectShapeAndProduct(*shape, NodeToProduct(static_cast<const TShapeNode&>(*fresh)));
    // Maps the fresh Transform to the old one that replaces it. It is recorded only after
    // everything below has matched.
    if (auto* transform = NodeCast<TTransformNode>(old))
        FKeptTransforms[static_cast<TTransformNode*>(fresh)] = transform;
    return true;
}

const TIfcEntity* TTarnIfcMapping::NodeToProduct(const TShapeNode& shape) const
{
    const auto found = FShapeToProduct.find(&shape);
    return found == FShapeToProduct.end() ? nullptr : found->second;
}

std::vector<TShapeNode*> TTarnIfcMapping::ProductToNodes(const TIfcEntity& product) const
{
    // Scans the whole table, since it is keyed by shape; a product may have several shapes or
    // none.
    std::vector<TShapeNode*> shapes;
    for (const auto& [shape, shown] : FShapeToProduct)
        if (shown == &product)
            shapes.push_back(const_cast<TShapeNode*>(shape));
    return shapes;
}

void TTarnIfcMapping::ConnectShapeAndProduct(TShapeNode& shape, const TIfcEntity* product)
{
    if (!product)
        return;
    // Registers the notification only for a new entry, so each shape has one to match the single
    // removal in the destructor. Connecting a known shape again just changes its product.
    const auto [entry, added] = FShapeToProduct.try_emplace(&shape, product);
    if (added)
        shape.AddDestructionNotification(Bind<&TTarnIfcMapping::ShapeFreed>(this));
    else
        entry->second = product;
}

void TTarnIfcMapping::ShapeFreed(TX3DNode& shape)
{
    FShapeToProduct.erase(static_cast<const TShapeNode*>(&shape));
}

void TTarnIfcMapping::ShowDebugShapes(bool show)
{
    // Without a graph the call has no effect, and the setting is not remembered either.
    if (!FRootNode)
        return;
    FShowDebugShapes = show;
    // Each shape once, however much it is shared; gathered first, as what an event sets off may change the graph.
    std::vector<TNodePtr<TShapeNode>> boxes;
    SearchNodes(*FRootNode, [&](TX3DNode& node) {
        auto* shape = NodeCast<TShapeNode>(&node);
        if (shape && shape->MetadataString("IFC_ClassName") == "TIfcBoundingBox")
            boxes.emplace_back(shape);
        return false;
    });
    for (const TNodePtr<TShapeNode>& shape : boxes)
        shape->FdVisible.Send(show);
}

void TTarnIfcMapping::SetOptimizeAssumingOneMapping(bool value)
{
    // Tested before the loaded check, so setting the current value again is accepted even after
    // Load.
    if (value == FOptimizeAssumingOneMapping)
        return;
    if (FRootNode)
        throw EInternalError("Cannot change TTarnIfcMapping.OptimizeAssumingOneMapping after TTarnIfcMapping.Load "
                             "was called");
    FOptimizeAssumingOneMapping = value;
}

TNodePtr<TX3DRootNode> IfcToX3D(TIfcFile& file, const std::string& baseUrl)
{
    TTarnIfcMapping mapping;
    mapping.Load(file, baseUrl);
    // The returned pointer takes its share of the root before the local mapping is destroyed, so
    // the graph survives it.
    return mapping.RootNode();
}

} // namespace tarn
