#include "x3d/write/BodyItems.h"

#include "x3d/Version.h"
#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/UnknownNode.h"
#include "x3d/graph/statements/ImportExport.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/io/VersionDefaults.h"
#include "x3d/nodes/core/AbstractMetadataNode.h"
#include "x3d/nodes/instantreality/MatrixTransformNode.h"
#include "x3d/write/FileComponents.h"

#include <algorithm>

namespace tarn {
namespace {

using TItems = std::vector<TBodyItem>;

/// Set while a save writes standard nodes alone.
thread_local bool StandardNodesOnly = false;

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

/// The same of an event, or of a field, which its IS clauses and routes share. The matrix of a node written as a
/// Transform has no place there either.
bool IsLeftOutExtension(const TX3DFieldOrEvent* member)
{
    if (X3DExtensions || !member)
        return false;
    const TX3DEvent* event = member->AsEvent();
    const TX3DField* field = event ? event->ParentExposedField() : member->AsField();
    if (const auto* matrix = NodeCast<TMatrixTransformNode>(member->ParentNode());
        matrix && IsWrittenAsTransform(*matrix) && field == &matrix->FdMatrix)
        return true;
    return member->Info().Flags.Extension || (field && field->Info().Flags.Extension);
}

/// A list whose default has several items is written even when it holds that default. A field that the standard has
/// since dropped is left out then, for a file that says an earlier version is judged by later tools too; so is one that
/// nothing here acts on, which a file of an earlier version could not have held. Only the lists of words are compared,
/// the only such fields.
bool IsLeftOutAtDefault(const TX3DField& field)
{
    if (!field.Info().Flags.Obsolete && !field.Info().Flags.NoEffect)
        return false;
    const TX3DField* defaultValue = field.DefaultValue();
    return defaultValue && field.ValueCount() == defaultValue->ValueCount() && field.FastEqualsValue(*defaultValue);
}

/// A field whose nodes are all left out says nothing, and stays out too.
bool HoldsOnlyLeftOutNodes(const TX3DField& field)
{
    if (const auto* single = field.As<TSFNode>())
        return single->Value() && !IsWrittenIn(*single, *single->Value());
    if (const auto* list = field.As<TMFNode>())
        return std::ranges::none_of(list->Items(), [&](const TX3DNode* node) { return IsWrittenIn(*list, *node); });
    return false;
}

bool HasValueToWrite(const TX3DField& field, std::span<const TVersionDefault> versionDefaults)
{
    if (field.IsInterfaceDeclaration() || field.ValueFromIsClause())
        return false;
    const bool implied =
        versionDefaults.empty() ? field.EqualsDefaultValue() : IsImpliedInVersion(field, versionDefaults);
    return !implied && !IsWeakLinkToUnnamedNode(field) && !IsLeftOutExtension(field) && !IsLeftOutAtDefault(field) &&
           !HoldsOnlyLeftOutNodes(field);
}

/// The same of a declaration, which is written with its value unless an IS clause gives it.
bool HasDeclaredValueToWrite(const TX3DField& field)
{
    return field.IsClauseNames().empty() && !IsWeakLinkToUnnamedNode(field) && !IsLeftOutExtension(field);
}

/// A field of nodes holds the same default in every version.
bool IsWrittenNodeField(const TX3DField& field)
{
    return field.IsInterfaceDeclaration() ? HasDeclaredValueToWrite(field) : HasValueToWrite(field, {});
}

/// `field` is null for VRML 1.0 children, which any node may be.
template <class TNodes>
void VisitWrittenNodes(const TNodeField* field, const TNodes& nodes, TFunctionRef<void(TX3DNode&)> visit, bool topLevel)
{
    for (TX3DNode* node : nodes)
        if (field ? IsWrittenIn(*field, *node, topLevel) : IsWrittenNode(*node))
            visit(*node);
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

void AddNodes(TItems& items, const TMFNode& nodes, bool checkPlace, bool topLevel = false)
{
    for (size_t index = 0; index < nodes.Count(); ++index)
        if (TX3DNode* node = nodes.Item(index); checkPlace ? IsWrittenIn(nodes, *node, topLevel) : IsWrittenNode(*node))
            items.push_back({nodes.ItemPosition(index), node});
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

TStandardNodesOnlyGuard::TStandardNodesOnlyGuard(bool standardOnly) : FWas(StandardNodesOnly)
{
    StandardNodesOnly = standardOnly;
}

TStandardNodesOnlyGuard::~TStandardNodesOnlyGuard()
{
    StandardNodesOnly = FWas;
}

bool IsWrittenAsTransform(const TX3DNode& node)
{
    return StandardNodesOnly && node.Is<TMatrixTransformNode>() && !node.PrototypeInstance();
}

bool IsEngineNodeLeftOut(const TX3DNode& node)
{
    // An instance is written as such, and its prototype's body on its own.
    return StandardNodesOnly && !node.Is<TX3DPrototypeNode>() && !node.PrototypeInstance() &&
           !node.Is<TX3DRootNode>() && !node.Is<TX3DUnknownNode>() && !IsStandardNodeClass(node.Class()) &&
           !IsWrittenAsTransform(node);
}

bool IsWrittenNode(const TX3DNode& node)
{
    return !node.Is<TX3DUnknownNode>() && !IsEngineNodeLeftOut(node);
}

bool IsWrittenIn(const TNodeField& field, const TX3DNode& node, bool topLevel)
{
    if (!IsWrittenNode(node))
        return false;
    // Written as a prototype instance, which the standard takes in the place of any node.
    if (node.PrototypeInstance() || node.Is<TX3DPrototypeNode>())
        return true;
    if (topLevel)
        return AllowedAtTopLevel(node) || node.Is<TAbstractMetadataNode>();
    // The body of a prototype may begin with a node of any kind, and hold others of any kind after it.
    if (const auto* root = NodeCast<TX3DRootNode>(field.ParentNode()); root && root->SaveAsRootNode)
        return true;
    return field.ChildAllowed(&node);
}

void VisitWrittenChildren(const TX3DNode& node, TFunctionRef<void(TX3DNode&)> visit, bool topLevel)
{
    const auto* root = NodeCast<TX3DRootNode>(&node);
    for (const TSFNode& field : node.SFNodeFields())
        if (field.Child() && IsWrittenNodeField(field))
            VisitWrittenNodes(&field, field.Children(), visit, false);
    for (const TMFNode& field : node.MFNodeFields())
        if (IsWrittenNodeField(field))
            VisitWrittenNodes(&field, field.Children(), visit, topLevel && root && &field == &root->FdChildren);
    if (node.VRML1ChildrenInFile())
        VisitWrittenNodes(nullptr, node.VRML1Children(), visit, false);
}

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
        AddNodes(items, *node.VRML1ChildrenField(), false);

    AddConnections(items, statements);
    SortByPosition(items);
    return items;
}

std::vector<TBodyItem> RootItems(const TX3DRootNode& root, bool topLevel)
{
    TItems items;
    for (const auto& prototype : root.Statements().Prototypes)
        items.push_back({prototype->PositionInParent(), prototype.get()});
    AddNodes(items, root.TopLevelMetadata(), false);
    AddNodes(items, root.FdChildren, true, topLevel);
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
