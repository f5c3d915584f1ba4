/*
 * Keeps what belongs to a model's file on the root node. Readers fill in META values and top-level
 * nodes, traversal takes the version and unit scale from here for everything below, and before
 * writing the version can be forced and the names made unique. `ForceVersion` ties these together:
 * while it is empty, messages and traversal fall back on `DefaultX3DVersion`, and `ForceSaveAsX3D`
 * is free to set it.
 */
#include "x3d/graph/RootNode.h"

#include "base/Log.h"
#include "math/TransformMatrices.h"
#include "math/Transformation.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/UniqueNames.h"
#include "x3d/graph/UnknownNode.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/core/AbstractMetadataNode.h"
#include "x3d/nodes/geospatial/GeoOriginNode.h"
#include "x3d/nodes/layering/LayerSetNode.h"
#include "x3d/nodes/vrml1/AbstractGeometryNode_1.h"

namespace tarn {

std::string_view ModelCategory(const TX3DRootNode& root)
{
    return MessagesCategory(root.ForceVersion.value_or(DefaultX3DVersion));
}

bool AllowedAtTopLevel(const TX3DNode& node)
{
    return node.Is<TAbstractChildNode>() || node.Is<TAbstractGeometryNode_1>() || node.Is<TLayerSetNode>() ||
           node.Is<TGeoOriginNode>();
}

void TX3DRootNode::AddMeta(const std::string& name, std::string_view content)
{
    // Adding "creator" as "A" and then "B" leaves "B" in `Meta` and "A" in `EarlierMeta`. The old
    // value must be moved out before the assignment below overwrites it, and `isNew` keeps the
    // empty string of a fresh entry from being filed as an earlier value.
    const auto [entry, isNew] = Meta.try_emplace(name);
    if (!isNew)
        EarlierMeta.emplace(name, std::move(entry->second));
    entry->second = content;
}

void TX3DRootNode::AddRootNode(const TNodeRef& node, bool topLevel, int positionInParent)
{
    if (auto* metadata = NodeCast<TAbstractMetadataNode>(node); metadata && topLevel) {
        InternalInsertMetadata(metadata);
        FTopLevelMetadata.Add(node, positionInParent);
        return;
    }

    FdChildren.Add(node, positionInParent);
    // A node of a type that the reader did not know was warned of as it was read.
    if (topLevel && !AllowedAtTopLevel(*node) && !node->Is<TX3DUnknownNode>())
        WritelnWarning("VRML/X3D", "Node \"{}\" is not allowed at the top level of the X3D file", node->X3DType());
}

void TX3DRootNode::ExportNode(TX3DNode& node, std::string_view alias)
{
    if (node.X3DName().empty())
        throw EError("You cannot export nodes with empty names");

    auto statement = std::make_shared<TX3DExport>();
    statement->ExportedNode.Set(&node);
    // An empty alias stands for the node's own name. If `MakeNamesUnique` later renames the node,
    // it fills an empty alias with the old name, so importing files still find it.
    if (alias != node.X3DName())
        statement->ExportedAlias = alias;

    // This list holds the statement only weakly, and the node's statements own it. The copy has to
    // come first, as the move below empties `statement`.
    ExportedNames.push_back(statement);
    EditStatements().Exports.push_back(std::move(statement));
}

void TX3DRootNode::ForceSaveAsX3D(int major, int minor, std::string_view profile)
{
    if (major < 3)
        throw EError(
            "ForceSaveAsX3D requires AMajor >= 3, since this is X3D version and X3D version numbering starts at 3.0");
    // A graph at 3.0 stays at 3.0 even when 4.0 is asked for, and keeps its profile. Version 2 is
    // converted silently, 1 and below with the warning.
    if (ForceVersion && ForceVersion->Major >= 3)
        return;

    if (ForceVersion && ForceVersion->Major <= 1)
        WritelnWarning(Vrml1ConversionWarning);
    ForceVersion = TX3DVersion{major, minor};
    Profile = profile;
}

void TX3DRootNode::InternalAssignRootNodeProps(const TX3DRootNode& source)
{
    ForceVersion = source.ForceVersion;
    Profile = source.Profile;
    Components = source.Components;
    Meta = source.Meta;
    EarlierMeta = source.EarlierMeta;
    Scale = source.Scale;
}

void TX3DRootNode::InternalFixNodeNames()
{
    MakeNamesUnique(*this);
}

void TX3DRootNode::ApplyTransform(TTransformation& transformation)
{
    if (Scale == 1)
        return;

    // The inverse of a product reverses its order, so the scaling goes on the right of the
    // transform but its inverse on the left of the inverse transform.
    const auto [scaling, inverse] = ScalingMatrices({Scale, Scale, Scale}, true);
    transformation.Transform = transformation.Transform * scaling;
    transformation.InverseTransform = inverse * transformation.InverseTransform;
    transformation.Scale *= Scale;
}

void TX3DRootNode::AddOwnState(TX3DGraphTraverseState& state, bool&)
{
    state.Version = ForceVersion.value_or(DefaultX3DVersion);
}

void TX3DRootNode::DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState& state)
{
    TX3DRootNodeFields::DeepCopyFrom(source, state);

    // The cast is unchecked: `source` must be a root node too.
    const auto& root = static_cast<const TX3DRootNode&>(source);
    InternalAssignRootNodeProps(root);
    Inlined = root.Inlined;
    state.CopyField(root.FTopLevelMetadata, FTopLevelMetadata);

    // Statements that have since been destroyed no longer lock, and are left out of the copy.
    for (const auto& each : root.ExportedNames)
        if (const auto statement = each.lock())
            ExportedNames.push_back(state.DeepCopy(*statement));
    for (const auto& [name, bound] : root.ImportedNames.Entries())
        ImportedNames.Bind(state.DeepCopy(*bound.Node), bound.Finished, name);
}

} // namespace tarn
