#include "x3d/write/BodyItems.h"

#include "x3d/Version.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/ImportExport.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/io/VersionDefaults.h"

#include <algorithm>

namespace tarn {
namespace {

using TItems = std::vector<TBodyItem>;

/// A file refers to a node by its name alone. A weak link to a node without one could only be written as a copy of the
/// node, and as one that holds itself when the node holds the link: a light holds the shadow map that looks from it.
bool IsWeakLinkToUnnamedNode(const TX3DField& field)
{
    const auto* link = field.As<TSFNode>();
    return link && link->WeakLink() && link->Value() && link->Value()->X3DName().empty();
}

/// Without the engine's extensions the file holds standard X3D alone, which every browser reads: the fields that only
/// this engine knows stay out, as if they kept their defaults.
bool IsLeftOutExtension(const TX3DField& field)
{
    return !X3DExtensions && field.Info().Flags.Extension;
}

/// The same of an event, or of a field, which its IS clauses and routes share.
bool IsLeftOutExtension(const TX3DFieldOrEvent* member)
{
    if (X3DExtensions || !member)
        return false;
    const TX3DEvent* event = member->AsEvent();
    const TX3DField* exposedField = event ? event->ParentExposedField() : nullptr;
    return member->Info().Flags.Extension || (exposedField && exposedField->Info().Flags.Extension);
}

/// A list whose default has several items is written even when it holds that default. A field that the standard has
/// since dropped is left out then, for a file that says an earlier version is judged by later tools too. Only the lists
/// of words are compared, the only such fields.
bool IsObsoleteAtDefault(const TX3DField& field)
{
    if (!field.Info().Flags.Obsolete)
        return false;
    const TX3DField* defaultValue = field.DefaultValue();
    return defaultValue && field.ValueCount() == defaultValue->ValueCount() && field.FastEqualsValue(*defaultValue);
}

bool HasValueToWrite(const TX3DField& field, std::span<const TVersionDefault> versionDefaults)
{
    if (field.IsInterfaceDeclaration() || field.ValueFromIsClause())
        return false;
    const bool implied =
        versionDefaults.empty() ? field.EqualsDefaultValue() : IsImpliedInVersion(field, versionDefaults);
    return !implied && !IsWeakLinkToUnnamedNode(field) && !IsLeftOutExtension(field) && !IsObsoleteAtDefault(field);
}

/// A prototype may stand between the items of a list, and be used by the later ones. The list is written in one piece,
/// so the prototype has to go before it.
int PositionBeforeUsers(int position, const TX3DNode& parent)
{
    int earliest = position;
    for (const TMFNode& list : parent.MFNodeFields())
        if (list.Count() > 0 && list.ItemPosition(list.Count() - 1) > position)
            earliest = std::min(earliest, list.PositionInParent());
    return earliest;
}

void AddNodes(TItems& items, const TMFNode& nodes)
{
    for (size_t index = 0; index < nodes.Count(); ++index)
        items.push_back({nodes.ItemPosition(index), nodes.Item(index)});
}

void AddConnections(TItems& items, const TNodeStatements& statements)
{
    for (const auto& statement : statements.Imports)
        items.push_back({statement->PositionInParent(), statement.get()});
    for (const auto& route : statements.Routes)
        if (!route->Internal() && !IsLeftOutExtension(route->SourceEvent()) &&
            !IsLeftOutExtension(route->DestinationEvent()))
            items.push_back({route->PositionInParent(), route.get()});
    for (const auto& statement : statements.Exports)
        items.push_back({statement->PositionInParent(), statement.get()});
}

void SortByPosition(TItems& items)
{
    if (!std::ranges::is_sorted(items, {}, &TBodyItem::Position))
        std::ranges::stable_sort(items, {}, &TBodyItem::Position);
}

} // namespace

std::vector<TBodyItem> BodyItems(const TX3DNode& node, const TX3DVersion& version)
{
    TItems items;
    for (const auto& member : node.AddedMembers())
        if (member->IsInterfaceDeclaration())
            items.push_back({member->PositionInParent(), TDeclaredMember{member.get()}});

    const TNodeStatements& statements = node.Statements();
    for (const auto& prototype : statements.Prototypes)
        items.push_back({PositionBeforeUsers(prototype->PositionInParent(), node), prototype.get()});

    const std::span<const TVersionDefault> versionDefaults = VersionDefaultsOf(node.Class(), version);
    for (const TX3DField& field : node.Fields())
        if (HasValueToWrite(field, versionDefaults))
            items.push_back({field.PositionInParent(), &field});

    if (node.VRML1ChildrenInFile() && node.VRML1ChildrenField())
        AddNodes(items, *node.VRML1ChildrenField());

    AddConnections(items, statements);
    SortByPosition(items);
    return items;
}

std::vector<TBodyItem> RootItems(const TX3DRootNode& root)
{
    TItems items;
    for (const auto& prototype : root.Statements().Prototypes)
        items.push_back({prototype->PositionInParent(), prototype.get()});
    AddNodes(items, root.TopLevelMetadata());
    AddNodes(items, root.FdChildren);
    AddConnections(items, root.Statements());
    SortByPosition(items);
    return items;
}

std::vector<TIsClause> IsClausesOf(const TX3DNode& node, const TX3DVersion& version, bool withDeclaredMembers)
{
    std::vector<TIsClause> clauses;
    const auto collect = [&](const TX3DFieldOrEvent* member) {
        if (member && (withDeclaredMembers || !member->IsInterfaceDeclaration()) && !IsLeftOutExtension(member))
            for (const std::string& protoField : member->IsClauseNames())
                clauses.push_back({member->NameForVersion(version), protoField});
    };

    for (const TX3DField& field : node.Fields()) {
        collect(&field);
        collect(field.ExistingExposedEvent(true));
        collect(field.ExistingExposedEvent(false));
    }
    for (const TX3DEvent& event : node.Events())
        collect(&event);
    return clauses;
}

} // namespace tarn
