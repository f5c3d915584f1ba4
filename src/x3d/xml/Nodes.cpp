#include "x3d/xml/Nodes.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/os/Memory.h"
#include "base/text/Format.h"
#include "base/xml/XMLDocument.h"
#include "x3d/graph/NodesManager.h"
#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/UnknownNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/io/NameEncoding.h"
#include "x3d/io/ReaderNames.h"
#include "x3d/io/ValueParsing.h"
#include "x3d/io/VersionDefaults.h"
#include "x3d/xml/ContainerFields.h"
#include "x3d/xml/Statements.h"
#include "x3d/xml/XmlReader.h"

#include <algorithm>

namespace tarn {
namespace {

/// Of an attribute whose text is forgotten once it is read; shorter ones cost too little to bother. A long list gives
/// back only the text of a larger one as it reads it, which is then emptied too.
constexpr size_t ForgottenValueSize = size_t{1} << 20;

/// The node that the attribute of an SFNode or MFNode field names; null, with a warning, when it cannot be used.
TX3DNode* FindNamedNode(const TNodeField& field, std::string_view name, const TX3DReaderNames& reader)
{
    const auto* single = field.As<TSFNode>();
    const TBoundNode bound = reader.Bound(name, true);
    if (bound.Node && (bound.Finished || ReadsEnclosingWeakly(field, reader)))
        return bound.Node;

    if (bound.Node)
        WritelnWarning("X3D", "Cycles in X3D graph: {} value inside node \"{}\" refers to the same name",
                       field.X3DType(), name);
    else if (!single || name != "NULL")
        WritelnWarning("X3D", "Invalid node name for {} field: \"{}\"", field.X3DType(), name);
    return nullptr;
}

/// The XML encoding's class, and X3D 4's id and style, which serve a page that shows the model, not its picture: they
/// are kept for the writer. A node's own field of such a name (a FontStyle's style) is read as a field.
constexpr std::string_view PageAttributes[] = {"class", "id", "style"};

bool IsPageAttribute(std::string_view name)
{
    return std::ranges::find(PageAttributes, name) != std::end(PageAttributes);
}

/// Where the reader may, the memory of a large value that was read goes back to the system, and the attribute is left
/// empty, so that the text of the file does not stay beside the values made of it.
void ForgetIfLarge(TDOMElement element, std::string_view name, std::string_view value, const TX3DReader& reader)
{
    if (reader.ForgetsReadText && value.size() >= ForgottenValueSize) {
        DiscardPagesWithin(value.data(), value.size());
        element.AttributeSet(name, "");
    }
}

/// " at line 12", where the element begins in the file; nothing when the reader cannot tell.
std::string AtLine(TDOMElement element, const TX3DReader& reader)
{
    const ptrdiff_t line = reader.SourceDocument ? reader.SourceDocument->LineOf(element) : 0;
    return line > 0 ? FormatDot(" at line {}", line) : std::string();
}

/// <fieldValue> gives a value to a field of a prototype's instance only. Elsewhere, within a node or among the nodes
/// of the scene, it is said as what it is, not as a node of an unknown type.
void LeaveOutFieldValue(TDOMElement element, const TX3DNode* node, const TX3DReader& reader)
{
    if (node)
        WritelnWarning("X3D",
                       "X3D XML: <fieldValue> is allowed only inside <ProtoInstance>, not in node \"{}\"{}: it is "
                       "left out",
                       node->X3DType(), AtLine(element, reader));
    else
        WritelnWarning("X3D", "X3D XML: <fieldValue> is allowed only inside <ProtoInstance>{}: it is left out",
                       AtLine(element, reader));
    element.MarkAllRead();
}

void ParseAttributeValue(TX3DField& field, std::string_view text, const TX3DReaderNames& reader)
{
    if (auto* single = field.As<TSFNode>())
        SetReadNode(*single, FindNamedNode(*single, text, reader), reader);
    else if (auto* list = field.As<TMFNode>())
        AddReadNode(*list, FindNamedNode(*list, text, reader), reader);
    else
        ParseXMLAttribute(field, text, reader);
}

void ParseSingleChild(TDOMElement element, TSFNode& field, TX3DReaderNames& reader)
{
    auto child = element.ChildrenIterator();
    if (child.IsEmpty())
        return;

    const TScopedValue inside(reader.DeclaredFieldsOpen, reader.DeclaredFieldsOpen + int{field.AutomaticWeakLink()});
    if (TNodeRef node = ParseXMLNode(*child, BadUseIn(field, reader, TBadUse::Warning), reader))
        SetReadNode(field, std::move(node), reader);

    if (++child; !child.IsEmpty()) {
        WritelnWarning("X3D",
                       "Field \"{}\" is SFNode, but it contains more than one XML element (2nd element is \"{}\")",
                       field.X3DName(), (*child).TagName());
        for (; !child.IsEmpty(); ++child)
            (*child).MarkAllRead();
    }
}

/// As in the classic encoding, other statements among the nodes go to the node that has the field.
void ParseChildList(TDOMElement element, TMFNode& field, TX3DReaderNames& reader)
{
    field.Clear();
    const TScopedValue inside(reader.DeclaredFieldsOpen, reader.DeclaredFieldsOpen + int{field.AutomaticWeakLink()});
    const TBadUse badUse = BadUseIn(field, reader, TBadUse::Warning);
    for (const TDOMElement child : element.ChildrenIterator())
        if (!field.ParentNode() || !ParseXMLStatement(child, *field.ParentNode(), field.PositionInParent(), reader))
            AddReadNode(field, ParseXMLNode(child, badUse, reader), reader);
}

/// Reads the attributes and children of one element into its node, and counts them for their positions.
class TBodyParser {
public:
    TBodyParser(TX3DNode& node, TX3DReaderNames& reader) : FNode(node), FReader(reader) {}

    void ParseNodeBody(TDOMElement element)
    {
        const TScopedValue parent(FReader.ParentNode, &FNode);
        ParseAttributes(element);
        for (const TDOMElement child : element.ChildrenIterator()) {
            ParseChild(child);
            ++FPosition;
        }
        ParseCData(element);
        FNode.ParseAfter(FReader);
    }

    void ParseInstanceBody(TDOMElement element)
    {
        for (const TDOMElement child : element.ChildrenIterator()) {
            if (child.TagName() == "fieldValue")
                ParseFieldValue(child);
            else if (child.TagName() == "IS")
                ParseIsClauses(child);
            else if (!ParseXMLStatement(child, FNode, FPosition, FReader)) {
                WritelnWarning("X3D",
                               "X3D XML: only <fieldValue> or <IS> elements expected in prototype instantiation, but "
                               "\"{}\" found",
                               child.TagName());
                child.MarkAllRead();
            }
            ++FPosition;
        }
        FNode.ParseAfter(FReader);
    }

private:
    void ParseAttributes(TDOMElement element)
    {
        for (const auto [name, value] : element.Attributes()) {
            if (name == "DEF" || name == "containerField")
                continue;

            if (TX3DField* field = FNode.FindField(name)) {
                ParseAttributeValue(*field, value, FReader);
                field->SetPositionInParent(FPosition++);
                ForgetIfLarge(element, name, value, FReader);
            } else if (IsPageAttribute(name)) {
                FNode.AddPageAttribute(name, value);
            } else {
                WritelnWarning("X3D", "Unknown X3D field name (unhandled X3D XML attribute) \"{}\" in node \"{}\"{}",
                               name, FNode.X3DType(), AtLine(element, FReader));
            }
        }
    }

    void ParseChild(TDOMElement element)
    {
        const std::string_view tag = element.TagName();
        if (tag == "IS")
            ParseIsClauses(element);
        else if (tag == "field")
            ParseDeclaration(element);
        else if (tag == "fieldValue")
            LeaveOutFieldValue(element, &FNode, FReader);
        else if (!ParseXMLStatement(element, FNode, FPosition, FReader))
            ParseChildNode(element);
    }

    void ParseChildNode(TDOMElement element)
    {
        const TBadUse badUse = FReader.DeclaredFieldsOpen > 0 ? TBadUse::AllowUnfinished : TBadUse::Warning;
        const TNodeRef child = ParseXMLNode(element, badUse, FReader);
        if (!child)
            return;
        PlaceChild(FNode, child, element.TryAttributeString("containerField"), FPosition, FReader.Version(),
                   FReader.Nodes.NodeDuringReading(*child));
        if (child->Is<TX3DUnknownNode>())
            FReader.KeepLeftOut(child);
    }

    void ParseDeclaration(TDOMElement element)
    {
        auto member = ParseXMLDeclaration(element, true, FReader);
        if (!member) {
            FReader.LeaveOut(FNode, DecodeX3DName(element.AttributeStringDef("name", "")));
            return;
        }
        member->SetPositionInParent(FPosition);
        if (FNode.HasInterfaceDeclarations().Contains(member->AccessType()))
            FNode.AddCustomFieldOrEvent(std::move(member));
        else
            WritelnWarning("X3D", "X3D XML: specified <field> inside node, but this node doesn't allow interface "
                                  "declaration with such accessType");
    }

    void ParseFieldValue(TDOMElement element)
    {
        const auto attribute = element.TryAttributeString("name");
        const auto name = attribute ? std::optional(DecodeX3DName(*attribute)) : std::nullopt;
        if (!name) {
            WritelnWarning("X3D", "X3D XML: missing \"name\" attribute for <fieldValue> element");
        } else if (TX3DField* field = FNode.FindField(*name)) {
            field->SetPositionInParent(FPosition);
            ParseXMLValue(element, *field, FReader);
        } else if (IsLeftOut(*name)) {
            // Warned of with its declaration.
            element.MarkAllRead();
        } else if (FNode.FindEvent(*name)) {
            WritelnWarning("X3D",
                           "X3D XML: <fieldValue> references an event name \"{}\". This is invalid, as only fields "
                           "(not events) can have values assigned at prototype instantiation. Consider changing "
                           "prototype definition to use \"inputOutput\" or \"initializeOnly\" instead.",
                           *name);
        } else {
            WritelnWarning("X3D", "X3D XML: <fieldValue> references unknown field name \"{}\"", *name);
        }
    }

    void ParseIsClauses(TDOMElement element)
    {
        for (const TDOMElement child : element.ChildrenIterator()) {
            if (child.TagName() != "connect") {
                WritelnWarning("X3D", "Only <connect> elements are allowed inside <IS> element");
                child.MarkAllRead();
            } else if (!child.HasAttribute("nodeField"))
                WritelnWarning("X3D", "Missing \"nodeField\" inside <connect> element");
            else if (child.AttributeStringDef("protoField").empty()) // An empty name could not be written again.
                WritelnWarning("X3D", "Missing \"protoField\" inside <connect> element");
            else
                Connect(DecodeX3DName(child.AttributeString("nodeField")),
                        DecodeX3DName(child.AttributeString("protoField")));
        }
    }

    void Connect(std::string_view nodeField, std::string_view protoField)
    {
        TX3DFieldOrEvent* member = FNode.FindFieldOrEvent(nodeField);
        // That of a declaration left out goes with it, warned of already.
        if (!member && IsLeftOut(nodeField))
            return;
        if (!member) {
            WritelnWarning("X3D", "<connect> element \"nodeField\" doesn't indicate any known field/event name: \"{}\"",
                           nodeField);
            return;
        }

        member->IsClauseNamesAdd(std::string(protoField));
        // A declaration keeps the place of its own element.
        if (!member->IsInterfaceDeclaration())
            member->SetPositionInParent(FPosition++);
    }

    /// Whether the member is one of a type that the program does not know, warned of already.
    bool IsLeftOut(std::string_view name) const
    {
        const auto* instance = NodeCast<TX3DPrototypeNode>(&FNode);
        return FReader.IsLeftOut(FNode, name) || (instance && instance->Prototype().IsLeftOut(name));
    }

    void ParseCData(TDOMElement element)
    {
        if (element.CDataSections().IsEmpty())
            return;

        TMFString* field = FNode.CDataField();
        if (!field) {
            WritelnWarning("X3D", "X3D node {} doesn't allow CDATA section, but it's specified", FNode.X3DType());
            return;
        }
        field->EditItems().push_back(GlueStrings(element.CDataSections(), ""));
    }

    TX3DNode& FNode;
    TX3DReaderNames& FReader;
    int FPosition = 0;
};

TNodeRef ParseInstance(TDOMElement element, std::string_view name, TX3DReaderNames& reader)
{
    const auto prototypeName = element.TryAttributeString("name");
    if (!prototypeName)
        throw EX3DXmlError("<ProtoInstance> doesn't specify \"name\" of the prototype");
    const auto prototype = reader.Prototypes.Bound(DecodeX3DName(*prototypeName));
    if (!prototype)
        throw EX3DXmlError("<ProtoInstance> specifies unknown prototype name \"{}\"", *prototypeName);

    TNodeRef node = CreateNodeOfPrototype(prototype, name, reader);
    // The instance has no fields of its own that could bear such a name.
    for (const std::string_view attribute : PageAttributes)
        if (const auto value = element.TryAttributeString(attribute))
            node->AddPageAttribute(attribute, *value);
    reader.Nodes.Bind(*node, false);
    TBodyParser(*node, reader).ParseInstanceBody(element);
    return node;
}

TNodeRef ParseBuiltInNode(TDOMElement element, std::string_view name, TX3DReaderNames& reader)
{
    const std::string_view type = element.TagName();
    const TNodeClass* nodeClass = NodesManager().X3DTypeToClass(type, reader.Version());
    if (!nodeClass) {
        WritelnWarning("X3D", "Unknown X3D node type \"{}\"{} is left out: its content was not read", type,
                       AtLine(element, reader));
        element.MarkAllRead();
        return TX3DUnknownNode::CreateUnknown(name, reader.BaseUrl(), type);
    }

    TNodeRef node = nodeClass->Create(name, reader.BaseUrl());
    ApplyVersionDefaults(*node, reader.Version());
    reader.NoteNodeMet(*node, type);
    reader.Nodes.Bind(*node, false);
    TBodyParser(*node, reader).ParseNodeBody(element);
    return node;
}

} // namespace

TNodeRef ParseXMLNode(TDOMElement element, TBadUse badUse, TX3DReaderNames& reader)
{
    if (const auto used = element.TryAttributeString("USE")) {
        const TUsedNode use = LookUpUse(DecodeX3DName(*used), badUse, reader);
        if (!use.Node)
            WritelnWarning("X3D", use.Problem);
        return use.Node;
    }

    if (element.TagName() == "fieldValue") {
        LeaveOutFieldValue(element, nullptr, reader);
        return nullptr;
    }

    const TWalkLevel level;
    const std::string name = DecodeX3DName(element.AttributeStringDef("DEF"));
    return FinishReadNode(element.TagName() == "ProtoInstance" ? ParseInstance(element, name, reader)
                                                               : ParseBuiltInNode(element, name, reader),
                          reader);
}

void ParseXMLValue(TDOMElement element, TX3DField& field, TX3DReaderNames& reader)
{
    if (const auto text = element.TryAttributeString("value")) {
        ParseAttributeValue(field, *text, reader);
        ForgetIfLarge(element, "value", *text, reader);
    } else if (auto* single = field.As<TSFNode>())
        ParseSingleChild(element, *single, reader);
    else if (auto* list = field.As<TMFNode>())
        ParseChildList(element, *list, reader);
    else if (const auto child = element.ChildrenIterator(); !child.IsEmpty()) {
        WritelnWarning("VRML/X3D",
                       "X3D field \"{}\" is not SFNode or MFNode, but a node value (XML element \"{}\") is specified",
                       field.X3DName(), (*child).TagName());
        element.MarkAllRead();
    }
}

} // namespace tarn
