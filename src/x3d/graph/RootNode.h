#pragma once

#include "base/SaidOnce.h"
#include "x3d/graph/Functionalities.h"
#include "x3d/graph/NodeNames.h"
#include "x3d/graph/PrototypeNames.h"
#include "x3d/graph/statements/ImportExport.h"
#include "x3d/nodes/core/X3DRootNodeFields.h"

#include <map>

namespace tarn {

/// What `ForceSaveAsX3D` says of such a graph.
constexpr std::string_view Vrml1ConversionWarning =
    "Converting VRML 1.0 or Inventor to X3D is not implemented. You will get VRML 1.0/Inventor nodes encoded like for "
    "X3D, which is not much useful, nothing will be able to read this combination.";

class TX3DRootNode;

/// The category of the messages about the model as a whole, as `MessagesCategory` gives it for the version in which
/// the model was read; "X3D" for a graph that comes from no VRML or X3D file.
std::string_view ModelCategory(const TX3DRootNode& root);

/// Whether the node may stand at the top level of a file; readers keep one that may not, with a warning.
bool AllowedAtTopLevel(const TX3DNode& node);

/// The top of a model, or of a prototype's body: a group that also carries what belongs to the file.
class TX3DRootNode : public TX3DRootNodeFields, public TTransformFunctionality {
public:
    /// The version in which the file was read, and is to be written.
    std::optional<TX3DVersion> ForceVersion;
    /// Empty for none.
    std::string Profile;
    /// The level of each component.
    std::map<std::string, int> Components;
    /// The last value of each name.
    std::map<std::string, std::string> Meta;
    /// The values before it, where a file gives a name several: one "creator" for each author, say.
    std::multimap<std::string, std::string> EarlierMeta;
    /// The file's unit of length in metres. It scales everything under the root.
    float Scale = 1;
    /// Whether the root is written as top-level statements, or else as a Group.
    bool SaveAsRootNode = true;
    /// Whether the graph is a file that an Inline loaded, or a copy of one, as an instance of a prototype holding the
    /// Inline makes: the copies of one file count once where a walk sizes what it may do by the distinct nodes.
    bool Inlined = false;

    /// Whether the walks over the model have said that they reach its nodes along more paths than they follow, or
    /// the scene has said another cap of that cause: it is said once for the model as it stands.
    TSaidOnce PathsCapSaid;

    TX3DPrototypeNames PrototypeNames;
    TX3DExportList ExportedNames;
    TX3DNodeNames ImportedNames;

    /// For readers: sets the entry of `Meta`, and keeps the value that it had in `EarlierMeta`.
    void AddMeta(const std::string& name, std::string_view content);

    /// For readers. At the top level of a file a metadata node goes into the root's metadata, and a node that may not
    /// stand there is added with a warning.
    void AddRootNode(const TNodeRef& node, bool topLevel, int positionInParent = NoPosition);
    /// The metadata nodes that were top-level statements, with their positions.
    const TMFNode& TopLevelMetadata() const { return FTopLevelMetadata; }

    /// Adds an EXPORT statement; without an alias, under the node's own name. Throws for a node that has none.
    void ExportNode(TX3DNode& node, std::string_view alias = {});

    /// Asks for this version of X3D and this profile, unless the graph is X3D already.
    void ForceSaveAsX3D(int major, int minor, std::string_view profile);

    /// Copies the version, the profile, the components, the META entries and the scale.
    void InternalAssignRootNodeProps(const TX3DRootNode& source);

    /// Makes the names of the nodes unique and names the ends of routes, so that the graph can be written. Throws
    /// `EGraphTooDeep` for a graph that could not be walked.
    void InternalFixNodeNames();

    TTransformFunctionality* TransformFunctionality() override { return this; }
    void ApplyTransform(TTransformation& transformation) override;
    void DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState& state) override;

protected:
    bool SeparateGroup(TX3DGraphTraverseStateStack&) override { return false; }
    /// Gives the nodes below the version of this file, or the newest for a graph that no X3D file made.
    void AddOwnState(TX3DGraphTraverseState& state, bool& wasPointingDeviceSensor) override;

private:
    TMFNode FTopLevelMetadata;
};

} // namespace tarn
