#pragma once

#include "x3d/graph/NodePtr.h"

#include <memory>
#include <string>
#include <string_view>

// The steps in reading a node that are the same in both encodings.

namespace tarn {

class TNodeField;
class TMFNode;
class TSFNode;
class TX3DPrototypeBase;
class TX3DReader;
class TX3DReaderNames;
class TX3DRootNode;

/// An empty root for the file, or for the body of a prototype in it.
TNodePtr<TX3DRootNode> CreateRootNode(const TX3DReaderNames& reader);

/// Scales the root by the file's length UNIT. A factor beyond the range of the scale is ignored with a warning, for the
/// file that the model is saved in could not be read again.
void ApplyLengthUnit(TX3DRootNode& root, const TX3DReader& reader);

/// What becomes of a USE that names no finished node. It is left out, as a file's other faults of one node are: the
/// rest of the file is read.
enum class TBadUse {
    Warning,
    AllowUnfinished, ///< A warning only when the name is unknown.
};

struct TUsedNode {
    TX3DNode* Node = nullptr;
    /// Why there is no node; the caller reports it.
    std::string Problem = {};
};

TUsedNode LookUpUse(std::string_view name, TBadUse badUse, const TX3DReaderNames& reader);

/// The node that takes the values of an instance: a `TX3DPrototypeNode`, or one of the built-in class that an external
/// prototype stands for.
TNodeRef CreateNodeOfPrototype(const std::shared_ptr<TX3DPrototypeBase>& prototype, std::string_view name,
                               const TX3DReaderNames& reader);

/// For a node whose body has been read: expands it if it uses a prototype, and binds the result as finished.
TNodeRef FinishReadNode(TNodeRef node, TX3DReaderNames& reader);

/// Whether a USE in the field of a node that is still being read refers to it weakly: in a field that a script or a
/// prototype declares, or anywhere inside the value of one. Elsewhere such a USE would close a cycle.
bool ReadsEnclosingWeakly(const TNodeField& field, const TX3DReader& reader);
/// What becomes of a USE in the field that names an unfinished node, by the rule of `ReadsEnclosingWeakly`.
TBadUse BadUseIn(const TNodeField& field, const TX3DReader& reader, TBadUse otherwise);

/// Gives the field a node from the file, which may be null, and warns of one that does not belong there. A node that is
/// still being read encloses the field, so the link to it is made weak where `ReadsEnclosingWeakly` allows.
void SetReadNode(TSFNode& field, TNodeRef node, const TX3DReaderNames& reader);
/// The same for a list: adds the node unless it is null.
void AddReadNode(TMFNode& field, const TNodeRef& node, const TX3DReaderNames& reader);

} // namespace tarn
