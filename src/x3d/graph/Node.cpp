/*
 * Implements what all nodes share: names, base URLs, optional data and walks over children.
 * Optional data sits in a `TNodeExtras` that `NeedExtras` makes at the first write, while readers
 * answer null or empty without making it. A prototype instance holds its source node and helpers,
 * and each of them points back at it without holding it, so both ends must change together when
 * parts are set, replaced or destroyed.
 */
#include "x3d/graph/Node.h"

#include "base/Guards.h"
#include "base/Immortal.h"
#include "base/Log.h"
#include "base/os/Memory.h"
#include "base/text/Strings.h"
#include "base/url/Uri.h"
#include "x3d/fields/MemberState.h"
#include "x3d/graph/ContainerFieldOfParent.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/NodeExtras.h"
#include "x3d/graph/Search.h"

namespace tarn {

namespace {

/// The nodes of a file are made one after another, so remembering one URL lets them all share it.
struct TLastBaseUrl {
    TShared<std::string> Url;
};

// The flag counts for descendants too: the search climbs the parents until one has it or the null
// above the root ends it.
bool IsExtensionClass(const TNodeClass* nodeClass)
{
    return nodeClass && (nodeClass->IsExtension || IsExtensionClass(nodeClass->Parent));
}

} // namespace

constinit const TNodeClass TX3DNode::ClassInfo = {.ClassName = "TX3DNode"};

TX3DNode::TX3DNode()
{
    // Building a large graph would otherwise spend most of its time in page faults.
    constexpr unsigned NodesBetweenHints = 2048;
    static unsigned made = 0;
    if (++made % NodesBetweenHints == 0)
        PreferHugePagesForHeap();
}

TX3DNode::~TX3DNode()
{
    // A part that a pointer holds for a moment outlives the instance.
    ForgetPrototypeParts();
}

TNodeExtras& TX3DNode::NeedExtras()
{
    if (!FExtras)
        FExtras = std::make_unique<TNodeExtras>();
    return *FExtras;
}

void TX3DNode::SetX3DName(std::string_view name)
{
    // Setting an equal name keeps the present buffer, which copies of the node may share; a
    // different one gets a new buffer, so those copies keep their name.
    if (name != X3DName())
        FName = TShared(std::string(name));
}

std::string TX3DNode::NiceName() const
{
    std::string result(X3DType());
    // A type "Transform" of class `TTransformNode` matches and stays short; a type that differs
    // from its class, as a prototype's may, gets the class name added.
    if (!SameText(Class().ClassName, "T" + result + "Node"))
        result = SAppendPart(result, ":", Class().ClassName);
    return X3DName().empty() ? result : FormatDot("{}({})", result, X3DName());
}

void TX3DNode::SetBaseUrl(std::string_view url)
{
    if (url == BaseUrl())
        return;

    // Only the latest URL is remembered. For nodes with A, A, B, A, the second shares the first's
    // buffer, but the fourth gets a new one.
    TShared<std::string>& last = Immortal<TLastBaseUrl>().Url;
    if (url != last.Get())
        last = TShared(std::string(url));
    FBaseUrl = last;
}

std::string TX3DNode::PathFromBaseUrl(std::string_view path) const
{
    // Blender writes a path that is relative to the file with "//" before it.
    return CombineUri(BaseUrl(), PrefixRemove("//", path));
}

void TX3DNode::WarningOnce(TSaidOnce& once, std::string_view message) const
{
    if (once.First())
        WritelnWarning(NiceName(), message);
}

void TX3DNode::GetExtensions(std::vector<std::string>& names) const
{
    for (const TX3DField& field : Fields())
        if (field.Info().Flags.Extension && !field.EqualsDefaultValue())
            names.push_back(FormatDot("{}.{}", X3DType(), field.X3DName()));
    // An event has no value to compare with a default, so having an internal route is what counts
    // as use.
    for (const TX3DEvent& event : Events())
        if (event.Info().Flags.Extension && event.InternalRouteCount() > 0)
            names.push_back(FormatDot("{}.{}", X3DType(), event.X3DName()));
    if (IsExtensionClass(&Class()))
        names.emplace_back(X3DType());
}

std::span<const std::pair<std::string, std::string>> TX3DNode::PageAttributes() const
{
    if (!FExtras || !FExtras->PageAttributes)
        return {};
    return *FExtras->PageAttributes;
}

void TX3DNode::AddPageAttribute(std::string_view name, std::string_view value)
{
    auto& attributes = NeedExtras().PageAttributes;
    if (!attributes)
        attributes = std::make_unique<std::vector<std::pair<std::string, std::string>>>();
    // Growing the vector may move its items, so a span from `PageAttributes` must not be kept
    // across this call.
    attributes->emplace_back(name, value);
}

const TNodeStatements& TX3DNode::Statements() const
{
    // Nodes without statements share one empty object. A reference to it does not follow the node
    // once `EditStatements` gives it its own.
    return FExtras && FExtras->Statements ? *FExtras->Statements : Immortal<const TNodeStatements>();
}

TNodeStatements& TX3DNode::EditStatements()
{
    std::unique_ptr<TNodeStatements>& statements = NeedExtras().Statements;
    if (!statements)
        statements = std::make_unique<TNodeStatements>();
    return *statements;
}

TX3DNode* TX3DNode::PrototypeInstanceSourceNode() const
{
    return FExtras ? FExtras->PrototypeSource.Get() : nullptr;
}

TX3DNode* TX3DNode::PrototypeInstanceHelpers() const
{
    return FExtras ? FExtras->PrototypeHelpers.Get() : nullptr;
}

void TX3DNode::SetPrototypeInstance(TNodeRef sourceNode, TNodeRef helpers)
{
    // The old parts must let go of this instance while `FExtras` still names them; the assignments
    // below may free them.
    ForgetPrototypeParts();
    for (TX3DNode* part : {sourceNode.Get(), helpers.Get()})
        if (part)
            part->NeedExtras().PrototypeHolder = this;
    // Read before the moves, which leave both parameters empty.
    const bool weakBelow = (sourceNode && sourceNode->FWeakItemsBelow) || (helpers && helpers->FWeakItemsBelow);
    NeedExtras().PrototypeSource = std::move(sourceNode);
    FExtras->PrototypeHelpers = std::move(helpers);
    if (weakBelow)
        MarkWeakItemsBelow();
}

void TX3DNode::ForgetPrototypeParts()
{
    // A part that another instance took over, as one at the start of a body passes its parts to the outer one, keeps
    // the holder that it has now.
    if (FExtras)
        for (TX3DNode* part : {FExtras->PrototypeSource.Get(), FExtras->PrototypeHelpers.Get()})
            if (part && part->FExtras && part->FExtras->PrototypeHolder == this)
                part->FExtras->PrototypeHolder = nullptr;
}

TX3DNode* TX3DNode::PrototypeInstanceHolder() const
{
    return FExtras ? FExtras->PrototypeHolder : nullptr;
}

const TMFNode* TX3DNode::VRML1ChildrenField() const
{
    return FExtras ? FExtras->VRML1Children.get() : nullptr;
}

TNodeSpan TX3DNode::VRML1Children() const
{
    const TMFNode* children = VRML1ChildrenField();
    return children ? children->Items() : TNodeSpan();
}

TMFNode& TX3DNode::EditVRML1Children()
{
    if (Class().VRML1Children == TVRML1Children::None)
        throw ECheckFailed("Node \"{}\" is not allowed to have child nodes", X3DType());

    std::unique_ptr<TMFNode>& children = NeedExtras().VRML1Children;
    if (!children) {
        children = std::make_unique<TMFNode>();
        // The list is made here on demand, so it has to be told which node it belongs to.
        children->NeedState().Parent = this;
    }
    return *children;
}

void TX3DNode::VRML1ChildAdd(const TNodeRef& child, int positionInParent)
{
    // This check only adds the child's type to the message; for a null child, `EditVRML1Children`
    // throws its own.
    if (child && Class().VRML1Children == TVRML1Children::None)
        throw ECheckFailed("Node \"{}\" is not allowed to have child node of type {}", X3DType(), child->X3DType());
    EditVRML1Children().Add(child, positionInParent);
}

void TX3DNode::VRML1ChildrenClear()
{
    // Clearing a node that never had such children makes no list, and does not throw where the
    // class forbids them.
    if (VRML1ChildrenField())
        FExtras->VRML1Children->Clear();
}

void TX3DNode::UnregisterScene()
{
    SearchNodes(*this, [](TX3DNode& node) {
        node.SetScene(nullptr);
        // False keeps the search going, so that it does not stop at the first node.
        return false;
    });
}

void TX3DNode::MoveShapeAssociations(TSFNode& field, TX3DNode* newNode)
{
    if (FScene)
        FScene->InternalMoveShapeAssociations(field.Value(), newNode, FSceneShape);
}

bool VisitChildren(const TNodeField& field, TChildVisitor visit)
{
    for (TX3DNode* child : field.Children())
        if (visit(*child))
            return true;
    return false;
}

bool VisitShown(const TNodeField& field, TChildVisitor visit)
{
    // Only a list can show weak items; a single node field takes the other path, which passes over
    // a weak link.
    if (const auto* list = field.As<TMFNode>())
        return VisitNodes(list->Items(), visit);
    return VisitChildren(field, visit);
}

bool TX3DNode::DirectEnumerateAll(TChildVisitor visit)
{
    if (VisitNodes(VRML1Children(), visit))
        return true;
    for (const TSFNode& field : SFNodeFields())
        if (VisitChildren(field, visit))
            return true;
    // Weak items are left out, as they enclose this node and would lead the walk back up.
    for (const TMFNode& field : MFNodeFields())
        if (VisitChildren(field, visit))
            return true;

    if (!PrototypeInstance())
        return false;
    if (visit(*FExtras->PrototypeSource))
        return true;
    if (!FExtras->PrototypeHelpers || FExtras->EnumeratingHelpers)
        return false;

    // The rest of a prototype's body may USE its first node, which is this one.
    const TScopedValue inside(FExtras->EnumeratingHelpers, true);
    return visit(*FExtras->PrototypeHelpers);
}

bool TX3DNode::DirectEnumerateActive(TChildVisitor visit)
{
    return VisitNodes(VRML1Children(), visit);
}

bool TX3DNode::DirectEnumerateActiveForTraverse(TChildVisitor visit, TX3DGraphTraverseStateStack&)
{
    return DirectEnumerateActive(visit);
}

TNodeRef TX3DNode::DeepCopyCreate() const
{
    TNodeRef copy = Class().Create({}, BaseUrl());
    // The copy shares the buffer of the name, as it shares those of arrays, until one of them is renamed.
    copy->FName = FName;
    return copy;
}

std::string_view TX3DNode::DefaultContainerFieldInContext(const TX3DVersion&, const TX3DNode*) const
{
    return Class().ContainerField;
}

std::string_view FieldOfParentOrChildren(const TX3DNode* parent, std::string_view field)
{
    // The result views either the caller's text or a literal, so it must not outlive `field`.
    return parent && parent->FindField(field) ? field : "children";
}

TMFString* TX3DNode::CDataField()
{
    TX3DField* field = FindField(Class().CDataField);
    // Null both when the class names no field that the node has and when that field is not an
    // `TMFString`.
    return field ? field->As<TMFString>() : nullptr;
}

} // namespace tarn
