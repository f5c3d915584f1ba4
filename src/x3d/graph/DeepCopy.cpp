/*
 * Copies a graph of nodes in two stages. DeepCopy only makes a node with its members, records it
 * in the map and appends it to FPairs; Finish then walks that list, and filling one node asks for
 * copies of those it refers to, which lengthens the list until nothing new turns up. Weak links
 * ask for no copies: they are collected while they still point to the original, and
 * RedirectWeakLinks moves them where the map has an entry.
 */
#include "x3d/graph/DeepCopy.h"

#include "x3d/graph/statements/ImportExport.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/graph/statements/Route.h"

namespace tarn {

namespace {

// A null field, such as a missing default, holds none. Anything but an SFNode is judged by its
// value count, so callers pass node fields only.
bool HoldsNodes(const TX3DField* field)
{
    if (!field)
        return false;
    const TSFNode* single = field->As<TSFNode>();
    return single ? single->Value() != nullptr : field->ValueCount() > 0;
}

} // namespace

TNodeRef CreateWithMembers(const TX3DNode& original)
{
    TNodeRef copy = original.DeepCopyCreate();
    // The new node may already have the first of these members, so only the rest are cloned: with
    // 5 in the original and 2 in the copy, those at index 2 to 4. CopyContent pairs fields and
    // events by index and needs the same order.
    for (const auto& member : original.AddedMembers().subspan(copy->AddedMembers().size())) {
        if (member->IsInterfaceDeclaration())
            copy->AddCustomFieldOrEvent(member->Clone());
        else
            copy->AddFieldOrEvent(member->Clone());
    }
    return copy;
}

TX3DNode& TX3DNodeDeepCopyState::DeepCopy(const TX3DNode& original)
{
    if (const auto found = FNodeOriginalToCopy.find(&original); found != FNodeOriginalToCopy.end())
        return *found->second;

    TX3DNode* copy = FSharing ? FSharing->SharedCopy(original) : nullptr;
    if (!copy) {
        copy = FPairs.emplace_back(TPair{&original, CreateWithMembers(original)}).Copy.Get();
        if (FSharing)
            FSharing->Copied(original, *copy);
    }
    // Entered before the node has its content, so a cycle that leads back to the original finds
    // this copy and ends.
    FNodeOriginalToCopy.emplace(&original, copy);
    return *copy;
}

std::shared_ptr<TX3DExport> TX3DNodeDeepCopyState::DeepCopy(const TX3DExport& original)
{
    std::shared_ptr<TX3DExport>& copy = FExportOriginalToCopy[&original];
    if (!copy) {
        copy = std::make_shared<TX3DExport>(original);
        copy->ExportedNode.Set(DeepCopy(original.ExportedNode.Get()));
    }
    return copy;
}

bool TX3DNodeDeepCopyState::Finish(size_t maxNodes)
{
    // Both steps may ask for further nodes.
    while (FFinished < FPairs.size()) {
        // Goes by index, since CopyContent may append to FPairs and move its elements.
        for (; FFilled < FPairs.size(); ++FFilled) {
            // With a limit of 100, the 101st copy ends the work before another node is filled.
            if (FPairs.size() > maxNodes)
                return false;
            CopyContent(*FPairs[FFilled].Original, *FPairs[FFilled].Copy);
        }
        // Comes before DeepCopyFrom, so that a node's own copying meets links already redirected.
        RedirectWeakLinks();

        for (; FFinished < FFilled; ++FFinished)
            FPairs[FFinished].Copy->DeepCopyFrom(*FPairs[FFinished].Original, *this);
    }
    // DeepCopyFrom may call CopyField and so collect more weak links.
    RedirectWeakLinks();
    return FPairs.size() <= maxNodes;
}

void TX3DNodeDeepCopyState::CopyContent(const TX3DNode& original, TX3DNode& copy)
{
    if (const TMFNode* children = original.VRML1ChildrenField())
        CopyNodes(*children, copy.EditVRML1Children());

    const auto fields = original.Fields();
    const auto copiedFields = copy.Fields();
    for (size_t i = 0; i < fields.size(); ++i)
        CopyField(fields[i], copiedFields[i]);

    const auto events = original.Events();
    const auto copiedEvents = copy.Events();
    for (size_t i = 0; i < events.size(); ++i) {
        const auto names = events[i].IsClauseNames();
        copiedEvents[i].IsClauseNamesAssign({names.begin(), names.end()});
        copiedEvents[i].SetPositionInParent(events[i].PositionInParent());
    }

    CopyStatements(original.Statements(), copy);
    for (const auto& [name, value] : original.PageAttributes())
        copy.AddPageAttribute(name, value);
    if (original.PrototypeInstance())
        copy.SetPrototypeInstance(DeepCopy(original.PrototypeInstanceSourceNode()),
                                  DeepCopy(original.PrototypeInstanceHelpers()));
}

void TX3DNodeDeepCopyState::CopyStatements(const TNodeStatements& original, TX3DNode& copy)
{
    for (const auto& prototype : original.Prototypes)
        copy.EditStatements().Prototypes.push_back(FPrototypes == TPrototypes::Share ? prototype
                                                                                     : prototype->DeepCopy(*this));
    for (const auto& route : original.Routes)
        copy.EditStatements().Routes.push_back(route->DeepCopy(*this));

    for (const auto& statement : original.Imports) {
        // The new statement still points to the original's nodes until both links are set below.
        TX3DImport& copied = *copy.EditStatements().Imports.emplace_back(std::make_shared<TX3DImport>(*statement));
        copied.InlineNode.Set(DeepCopy(statement->InlineNode.Get()));
        copied.ImportedNode.Set(DeepCopy(statement->ImportedNode.Get()));
    }
    // Goes through the map of exports, so that one export gets one copy wherever it is asked for.
    for (const auto& statement : original.Exports)
        copy.EditStatements().Exports.push_back(DeepCopy(*statement));
}

void TX3DNodeDeepCopyState::CopyField(const TX3DField& original, TX3DField& copy)
{
    copy.SetExposedEventsLinked(original.ExposedEventsLinked());
    if (!original.Is<TSFNode>() && !original.Is<TMFNode>())
        return copy.Assign(original);

    // The default passes through the copy's value, where AssignDefaultValueFromValue takes it
    // from. The real value must therefore be copied afterwards, in place of these nodes.
    if (HoldsNodes(original.DefaultValue())) {
        CopyNodes(*original.DefaultValue(), copy);
        copy.AssignDefaultValueFromValue();
    } else if (!original.DefaultValue()) {
        copy.UnassignDefaultValue();
    }
    CopyNodes(original, copy);
    copy.AssignMarks(original);
}

void TX3DNodeDeepCopyState::CopyNodes(const TX3DField& original, TX3DField& copy)
{
    if (const TMFNode* list = original.As<TMFNode>()) {
        TMFNode& copiedList = *copy.As<TMFNode>();
        // The list may still hold the nodes of the default value from the pass before.
        copiedList.Clear();
        for (size_t i = 0; i < list->Count(); ++i) {
            if (!list->WeakItem(i)) {
                copiedList.Add(DeepCopy(list->Item(i)), list->ItemPosition(i));
                continue;
            }
            // Asking for a copy here would pull in nodes that only a weak link reaches.
            copiedList.AddWeak(*list->Item(i), list->ItemPosition(i));
            FWeakItems.emplace_back(&copiedList, i);
        }
        return;
    }

    const TSFNode& link = *original.As<TSFNode>();
    TSFNode& copiedLink = *copy.As<TSFNode>();
    // Emptied first, so that the link does not change between strong and weak while it holds a
    // node.
    copiedLink.SetValue(nullptr);
    copiedLink.SetWeakLink(link.WeakLink());
    copiedLink.SetValue(link.WeakLink() ? link.Value() : DeepCopy(link.Value()));
    if (link.WeakLink() && link.Value())
        FWeakLinks.push_back(&copiedLink);
}

void TX3DNodeDeepCopyState::RedirectWeakLinks()
{
    // The exchange leaves the list empty, so each collected link is looked up once. The map also
    // has the shared nodes, so a link may be moved to one of those.
    for (TSFNode* link : std::exchange(FWeakLinks, {}))
        if (const auto copied = FNodeOriginalToCopy.find(link->Value()); copied != FNodeOriginalToCopy.end())
            link->SetValue(copied->second);
    for (const auto& [list, index] : std::exchange(FWeakItems, {}))
        if (const auto copied = FNodeOriginalToCopy.find(list->Item(index)); copied != FNodeOriginalToCopy.end())
            list->ReplaceWeak(index, *copied->second);
}

} // namespace tarn
