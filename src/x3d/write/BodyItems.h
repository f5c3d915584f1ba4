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

/// In the order of the file that was read, after those that come from none. Left out are the fields that a reader of
/// the version takes when they are absent, or that hold a value from an IS clause, weak links to nodes without a name,
/// and internal routes.
std::vector<TBodyItem> BodyItems(const TX3DNode& node, const TX3DVersion& version);

/// The same for the top level of a file, or the body of a prototype.
std::vector<TBodyItem> RootItems(const TX3DRootNode& root);

struct TIsClause {
    std::string NodeField;
    std::string_view ProtoField;
};

/// Those of the node's fields and events. The classic encoding has those of declared members in the declarations.
std::vector<TIsClause> IsClausesOf(const TX3DNode& node, const TX3DVersion& version, bool withDeclaredMembers);

} // namespace tarn
