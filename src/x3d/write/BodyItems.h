#pragma once

#include "x3d/graph/Node.h"

#include <variant>

// What the writers put inside a node, and in which order. The same in both encodings.

namespace tarn {

class TX3DRootNode;

/// A field or event that is written with its access kind and type.
struct TDeclaredMember {
    const TX3DFieldOrEvent* Member;
};

struct TBodyItem {
    int Position;
    std::variant<const TX3DField*, TDeclaredMember, TX3DNode*, const TX3DPrototypeBase*, const TX3DRoute*,
                 const TX3DImport*, const TX3DExport*>
        Content;

    /// Null unless the item is the value of a field.
    const TX3DField* Field() const
    {
        const auto* field = std::get_if<const TX3DField*>(&Content);
        return field ? *field : nullptr;
    }
};

/// While it lives, the saves of this thread write only the nodes of the standard, when `standardOnly`: those that only
/// this engine knows are left out, with what refers to them.
class TStandardNodesOnlyGuard {
public:
    explicit TStandardNodesOnlyGuard(bool standardOnly);
    TStandardNodesOnlyGuard(const TStandardNodesOnlyGuard&) = delete;
    TStandardNodesOnlyGuard& operator=(const TStandardNodesOnlyGuard&) = delete;
    ~TStandardNodesOnlyGuard();

private:
    bool FWas;
};

/// Whether the node is written as the Transform that its matrix takes apart into, while standard nodes alone are
/// written. A shear, which a Transform cannot hold, is lost.
bool IsWrittenAsTransform(const TX3DNode& node);

/// Whether the node is left out as one that only this engine knows.
bool IsEngineNodeLeftOut(const TX3DNode& node);

/// Whether the writers put the node into a file. One of a type that no reader knew holds nothing of what the file gave
/// it, and is left out, with what refers to it; so is one of the engine's own while standard nodes alone are written.
bool IsWrittenNode(const TX3DNode& node);

/// The same of the node as the value of `field`. Readers keep a node where the standard does not allow it, with a
/// warning that names the node and the place; the standard has no form for it there, and it is left out too. Where
/// `field` holds the top level of a file, the nodes that may stand there are allowed.
bool IsWrittenIn(const TNodeField& field, const TX3DNode& node, bool topLevel = false);

/// Offers each node that the writers put directly inside `node`, as they write it: in the values of its fields and
/// declarations, and among its VRML 1.0 children. A prototype instance holds only the values of its call. A node that a
/// field names weakly encloses it, and is written as a USE of it: such a node is not offered. `topLevel` when `node` is
/// the root of the file.
void VisitWrittenChildren(const TX3DNode& node, TFunctionRef<void(TX3DNode&)> visit, bool topLevel = false);

/// In the order of the file that was read, after those that come from none. Left out are the fields that a reader of
/// the version takes when they are absent, or that hold a value from an IS clause, weak links to nodes without a name,
/// and internal routes.
std::vector<TBodyItem> BodyItems(const TX3DNode& node, const TX3DVersion& version);

/// The same for the top level of a file (`topLevel`), or the body of a prototype.
std::vector<TBodyItem> RootItems(const TX3DRootNode& root, bool topLevel);

struct TIsClause {
    std::string NodeField;
    std::string_view ProtoField;
};

/// Those of the node's fields and events. The classic encoding has those of declared members in the declarations.
std::vector<TIsClause> IsClausesOf(const TX3DNode& node, const TX3DVersion& version, bool withDeclaredMembers);

} // namespace tarn
