#pragma once

#include "base/FunctionRef.h"
#include "base/ListenerList.h"
#include "base/SaidOnce.h"
#include "x3d/fields/Events.h"
#include "x3d/graph/MemberRange.h"
#include "x3d/graph/NodeClass.h"
#include "x3d/graph/NodeStatements.h"

namespace tarn {

class TBoundedNodeFunctionality;
class TFogFunctionality;
class TGeneratedTextureFunctionality;
class TInternalSceneShape;
class TParentLinks;
class TTimeDependentFunctionality;
class TTransformFunctionality;
class TX3DGraphTraverseStateStack;
class TX3DLexer;
class TX3DNodeDeepCopyState;
class TX3DReaderNames;
struct TNodeExtras;

/// Gets one child; returns true to stop the enumeration.
using TChildVisitor = TFunctionRef<bool(TX3DNode& child)>;

using TNodeDestructionNotification = TDelegate<void(TX3DNode& node)>;

/// Base of every X3D, VRML and Inventor node. docs/nodes.md explains the model.
///
/// A node is made by `MakeNode` or `TNodeClass::Create`, and lives while a `TNodePtr` or a field holds it. The graph
/// belongs to the main thread.
class TX3DNode {
public:
    using TDeclaredClass = TX3DNode;
    static const TNodeClass ClassInfo;

    TX3DNode(const TX3DNode&) = delete;
    TX3DNode& operator=(const TX3DNode&) = delete;

    // Type and name.

    virtual const TNodeClass& Class() const { return ClassInfo; }
    /// The type name in files. Nodes of prototypes and of unknown types answer their own.
    virtual std::string_view X3DType() const { return Class().X3DType; }

    template <class T>
    bool Is() const
    {
        static_assert(std::is_same_v<typename T::TDeclaredClass, T>, "the class needs a row in a node table");
        return Class().InheritsFrom(T::ClassInfo);
    }

    /// The DEF name, or empty.
    const std::string& X3DName() const { return FName.Get(); }
    void SetX3DName(std::string_view name);
    /// For messages: "Transform(Car)".
    std::string NiceName() const;

    /// What relative URLs in this node are resolved against.
    const std::string& BaseUrl() const { return FBaseUrl.Get(); }
    void SetBaseUrl(std::string_view url);
    std::string PathFromBaseUrl(std::string_view path) const;

    /// Warns, under the node's name, unless `done` is set; then sets it.
    void WarningOnce(TSaidOnce& once, std::string_view message) const;

    /// Appends the node's type if the standard lacks it, and "Type.field" for each non-standard field in use.
    virtual void GetExtensions(std::vector<std::string>& names) const;

    // Fields and events, in the order of declaration.

    TMemberRange<TX3DField> Fields();
    TMemberRange<TSFNode> SFNodeFields();
    TMemberRange<TMFNode> MFNodeFields();
    /// Without the events of exposed fields.
    TMemberRange<TX3DEvent> Events();
    TMemberRange<const TX3DField> Fields() const { return Mutable().Fields(); }
    TMemberRange<const TSFNode> SFNodeFields() const { return Mutable().SFNodeFields(); }
    TMemberRange<const TMFNode> MFNodeFields() const { return Mutable().MFNodeFields(); }
    TMemberRange<const TX3DEvent> Events() const { return Mutable().Events(); }

    /// These take a name or an alternative name, and answer null for a missing member.
    TX3DField* FindField(std::string_view name);
    const TX3DField* FindField(std::string_view name) const { return Mutable().FindField(name); }
    /// Only among `Events`.
    TX3DEvent* FindEvent(std::string_view name);
    /// The "set_" or "_changed" event of an exposed field, else one of `Events`.
    TX3DEvent* FindAnyEvent(std::string_view name);
    TX3DFieldOrEvent* FindFieldOrEvent(std::string_view name);

    /// The same, throwing `EX3DNotFound`.
    TX3DField& Field(std::string_view name);
    TX3DEvent& AnyEvent(std::string_view name);
    TX3DFieldOrEvent& FieldOrEvent(std::string_view name);

    /// The field that takes the values of this input event, or that this output event reports; else null.
    virtual TX3DField* FieldSetByEvent(const TX3DEvent& event);
    virtual TX3DField* FieldSendingEvent(const TX3DEvent& event);

    /// Gives this node a member that its class lacks, and that is written like those of the class.
    TX3DFieldOrEvent& AddFieldOrEvent(std::unique_ptr<TX3DFieldOrEvent> member);
    /// Adds a member as an interface declaration, like those of a Script, and calls `PostAddInterfaceDeclaration`.
    TX3DFieldOrEvent& AddCustomFieldOrEvent(std::unique_ptr<TX3DFieldOrEvent> member);

    template <class TField>
    TField& AddCustomField(std::unique_ptr<TField> field)
    {
        return static_cast<TField&>(AddCustomFieldOrEvent(std::move(field)));
    }

    /// What the two functions above added, in order.
    std::span<const std::unique_ptr<TX3DFieldOrEvent>> AddedMembers() const;
    TX3DAccessTypes HasInterfaceDeclarations() const { return Class().InterfaceDeclarations; }

    /// The XML encoding's `class`, and X3D 4's `id` and `style`, of the element that the node was read from, as name
    /// and value in file order. They serve a page that shows the model; the XML writer writes them back.
    std::span<const std::pair<std::string, std::string>> PageAttributes() const;
    void AddPageAttribute(std::string_view name, std::string_view value);

    // Prototypes, routes, imports and exports.

    const TNodeStatements& Statements() const;
    TNodeStatements& EditStatements();

    /// Whether the node was made by expanding a prototype.
    bool PrototypeInstance() const { return PrototypeInstanceSourceNode() != nullptr; }
    /// The `TX3DPrototypeNode` as it stood in the file, or null.
    TX3DNode* PrototypeInstanceSourceNode() const;
    /// Holds the rest of the prototype's body. May be null.
    TX3DNode* PrototypeInstanceHelpers() const;
    void SetPrototypeInstance(TNodeRef sourceNode, TNodeRef helpers);
    /// The instance that keeps this node as its source node or as the rest of its body, and so holds it outside any
    /// field; null for every other node.
    TX3DNode* PrototypeInstanceHolder() const;

    // Children outside fields: those of VRML 1.0 groups, and the content of an Inline.

    TNodeSpan VRML1Children() const;
    /// The list behind `VRML1Children`, with their positions; null while the node never had any.
    const TMFNode* VRML1ChildrenField() const;
    /// The list for changing. Throws unless the class allows such children.
    TMFNode& EditVRML1Children();
    void VRML1ChildAdd(const TNodeRef& child, int positionInParent = NoPosition);
    void VRML1ChildrenClear();
    /// Whether such children are read and written.
    bool VRML1ChildrenInFile() const { return Class().VRML1Children == TVRML1Children::InFile; }

    // Parents and lifetime.

    /// The fields that hold the node, once for each holding, oldest first. Weak links are not among them.
    std::vector<TNodeField*> ParentFields() const;
    /// The field that holds the node when it is the only one, as for most nodes; else null. Makes no list.
    TNodeField* SoleParentField() const;
    std::vector<TX3DNode*> VRML1Parents() const;
    /// Takes the node out of every field and VRML 1.0 parent, which frees it unless a `TNodePtr` holds it. The scene
    /// must be told before and after.
    void RemoveFromAllParents();

    /// The number of holdings by fields and pointers.
    size_t UseCount() const { return FUseCount; }
    /// Whether a list of the node, or of a node that it holds, may name a node weakly: false only where none does.
    bool MayHaveWeakItemsBelow() const { return FWeakItemsBelow; }

    /// The callback runs when the last holder lets go, while the node is still whole. It must not keep the node.
    void AddDestructionNotification(const TNodeDestructionNotification& callback);
    void RemoveDestructionNotification(const TNodeDestructionNotification& callback);

    // The scene.

    /// Null for a node outside any scene, which is normal.
    TX3DEventsEngine* Scene() const { return FScene; }
    void SetScene(TX3DEventsEngine* scene) { FScene = scene; }
    /// Clears the scene of this node and of all under it.
    void UnregisterScene();

    /// The scene's record of the shapes that use this node. Not owned.
    TInternalSceneShape* InternalSceneShape() const { return FSceneShape; }
    void SetInternalSceneShape(TInternalSceneShape* shape) { FSceneShape = shape; }

    // Direct children. Each returns true when the visitor stopped it.

    /// The VRML 1.0 children, the SFNode values but for weak links, the MFNode items, then the source node and the
    /// helpers of a prototype instance. The helpers may lead back to this node; they are not offered again meanwhile.
    bool DirectEnumerateAll(TChildVisitor visit);
    /// The children that are part of the scene now; here the VRML 1.0 children.
    virtual bool DirectEnumerateActive(TChildVisitor visit);
    virtual bool DirectEnumerateActiveForTraverse(TChildVisitor visit, TX3DGraphTraverseStateStack& stack);

    // Hooks for traversal, reading and copying. The versions here do nothing, and need not be called.

    virtual void BeforeTraverse(TX3DGraphTraverseStateStack&) {}
    virtual void MiddleTraverse(TX3DGraphTraverseStateStack&) {}
    virtual void AfterTraverse(TX3DGraphTraverseStateStack&) {}

    /// Lets a class read an element of a classic node body that is none of its members; true when it did.
    virtual bool ParseNodeBodyElement(TX3DLexer&, TX3DReaderNames&) { return false; }
    /// Runs when the body has been read, in both encodings.
    virtual void ParseAfter(TX3DReaderNames&) {}
    /// Runs on a node of a new prototype instance when any of its fields has taken a value through an IS clause.
    virtual void AfterIsClauses() {}
    /// A node that one of this node's lists named weakly was freed, and left the list from `index`.
    virtual void WeakItemFreed(TMFNode& /*list*/, size_t /*index*/) {}
    /// Runs on a deep copy once its members and statements are copied, for a class that holds more.
    virtual void DeepCopyFrom(const TX3DNode& /*source*/, TX3DNodeDeepCopyState&) {}

    /// A new node of the same type, name and base URL, with every field at its default.
    virtual TNodeRef DeepCopyCreate() const;

    virtual std::string_view DefaultContainerFieldInContext(const TX3DVersion& version, const TX3DNode* parent) const;
    /// The field that gets the character data of the XML element, or null.
    TMFString* CDataField();

    // Roles that cut across the class tree. A class that plays one inherits the interface and returns itself.

    virtual TTransformFunctionality* TransformFunctionality() { return nullptr; }
    virtual TTimeDependentFunctionality* TimeFunctionality() { return nullptr; }
    virtual TGeneratedTextureFunctionality* GenTexFunctionality() { return nullptr; }
    virtual TBoundedNodeFunctionality* BoundedFunctionality() { return nullptr; }
    virtual TFogFunctionality* FogFunctionality() { return nullptr; }

protected:
    TX3DNode();
    virtual ~TX3DNode();

    // Hooks for the node's own members. Unlike listeners they cost no memory. An override passes on to its base class.

    /// A value is sent on one of `Events`, input or output. Runs before the listeners.
    virtual void EventReceived(TX3DEvent&, const TX3DField& /*value*/, const TX3DTime&) {}
    /// An exposed field has taken a value from its input event. Runs before the listeners of its output event.
    virtual void FieldReceived(TX3DField&, const TX3DField& /*value*/, const TX3DTime&) {}
    /// Whether an exposed field drops a value that arrives on its input event.
    virtual bool IgnoresInput(TX3DField&, const TX3DField& /*value*/, const TX3DTime&) { return false; }
    virtual void PostAddInterfaceDeclaration(TX3DFieldOrEvent&) {}
    /// A field marked `shapePart` is about to get another node. Tells the scene.
    virtual void MoveShapeAssociations(TSFNode& field, TX3DNode* newNode);

private:
    friend class TNodeField;
    friend class TSFNode;
    friend class TMFNode;
    friend class TX3DEvent;
    friend class TX3DField;
    friend void detail::RetainNode(TX3DNode&);
    friend void detail::ReleaseNode(TX3DNode&);

    TX3DNode& Mutable() const { return const_cast<TX3DNode&>(*this); }
    TNodeExtras& NeedExtras();
    /// Makes the source node and the helpers forget that this instance holds them.
    void ForgetPrototypeParts();

    void AddParentField(TNodeField& field);
    void RemoveParentField(TNodeField& field);
    std::vector<TNodeField*> AllParentFields() const;
    static bool HoldsVRML1Children(const TNodeField& field);
    /// Marks the node, and each that holds it through any number of fields and of instances, up to those marked
    /// already: a list of theirs, or of a node that they hold, may name a node weakly.
    void MarkWeakItemsBelow();

    void Destroy();

    uint32_t FUseCount = 1;
    bool FDestroying = false;
    /// Set where a list gets a weak item, and carried up to the holders; cleared where a search below finds none. So
    /// taking out a node that is not marked searches nothing.
    bool FWeakItemsBelow = false;
    TShared<std::string> FName;
    TShared<std::string> FBaseUrl;
    TX3DEventsEngine* FScene = nullptr;
    TInternalSceneShape* FSceneShape = nullptr;
    /// Most nodes have one parent; only the others need the table.
    TNodeField* FOnlyParent = nullptr;
    std::unique_ptr<TParentLinks> FParents;
    std::unique_ptr<TNodeExtras> FExtras;
};

/// Called for every node that is freed, before the node's own destruction notifications.
TListenerList<TX3DNode&>& AnyNodeDestructionNotifications();

/// A node of a class whose constructor takes arguments.
template <class T, class... TArguments>
TNodePtr<T> NewNode(TArguments&&... arguments)
{
    return TNodePtr<T>::Adopt(new T(std::forward<TArguments>(arguments)...));
}

template <class T>
TNodePtr<T> MakeNode(std::string_view name = {}, std::string_view baseUrl = {})
{
    TNodePtr<T> node = NewNode<T>();
    node->SetX3DName(name);
    node->SetBaseUrl(baseUrl);
    return node;
}

/// The node if it is of class `T` or a descendant; else, and for null, null.
template <class T>
T* NodeCast(TX3DNode* node)
{
    return node && node->Is<T>() ? static_cast<T*>(node) : nullptr;
}

template <class T>
const T* NodeCast(const TX3DNode* node)
{
    return node && node->Is<T>() ? static_cast<const T*>(node) : nullptr;
}

template <class T, class TFrom>
T* NodeCast(const TNodePtr<TFrom>& node)
{
    return NodeCast<T>(node.Get());
}

/// Offers each node to the visitor; true when it stopped.
inline bool VisitNodes(TNodeSpan nodes, TChildVisitor visit)
{
    for (TX3DNode* node : nodes)
        if (visit(*node))
            return true;
    return false;
}

/// Offers the nodes that the field holds, passing over weak links and items; true when the visitor stopped.
bool VisitChildren(const TNodeField& field, TChildVisitor visit);

/// Offers what the field shows: the nodes that it holds, and also those of its weak items, which enclose the field's
/// node and are shown where they stand all the same. A weak link is not followed. The walk that asks must not enter
/// again a node that its path holds already; true when the visitor stopped.
bool VisitShown(const TNodeField& field, TChildVisitor visit);

/// What these fields show, in order: for `DirectEnumerateActive`.
template <class... TFields>
bool VisitFields(TChildVisitor visit, const TFields&... fields)
{
    return (VisitShown(fields, visit) || ...);
}

} // namespace tarn
