#include "x3d/write/NodeWriter.h"

#include "base/Guards.h"
#include "base/xml/XMLDocument.h"
#include "math/NotAffine.h"
#include "math/TransformMatrices.h"
#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/StandardNames.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/io/NameEncoding.h"
#include "x3d/io/StringLiterals.h"
#include "x3d/io/ValueWriting.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/instantreality/MatrixTransformNode.h"
#include "x3d/nodes/networking/AnchorNode.h"
#include "x3d/write/BodyItems.h"
#include "x3d/write/StatementWriters.h"
#include "x3d/write/WriterNames.h"

#include <algorithm>
#include <unordered_set>

namespace tarn {
namespace {

bool IsWrittenAsElements(const TX3DField& field)
{
    return SaveToXmlValue(field) == TSaveToXmlMethod::sxChildElement;
}

void WriteNamedField(const TX3DField& field, TX3DWriterNames& writer)
{
    if (writer.IsXml()) {
        WriteFieldValue(field, writer);
        return;
    }
    writer.WriteIndent(EncodeX3DIdentifier(field.NameForVersion(writer.Version()), writer.Version()), " ");
    WriteFieldValue(field, writer);
    writer.Writeln();
}

/// Everything but the attributes of an XML element.
struct TItemWriter {
    TX3DWriterNames& Writer;

    void operator()(const TX3DField* field) const { WriteNamedField(*field, Writer); }
    void operator()(TDeclaredMember declared) const { WriteDeclaration(*declared.Member, Writer, true); }
    void operator()(TX3DNode* node) const { SaveToStream(*node, Writer); }
    void operator()(const auto* statement) const { SaveToStream(*statement, Writer); }
};

void WriteItems(std::span<const TBodyItem> items, TX3DWriterNames& writer)
{
    for (const TBodyItem& item : items)
        std::visit(TItemWriter{writer}, item.Content);
}

/// The name of the node's type in the file.
std::string_view WrittenType(const TX3DNode& node, const TX3DVersion& version)
{
    if (IsWrittenAsTransform(node))
        return TTransformNode::ClassInfo.X3DType;
    return NodeTypeForVersion(node.X3DType(), version.Major);
}

/// What goes inside the node. A matrix written as a Transform puts the parts of its matrix in the place of the
/// matrix, as the fields of `transform`, which has to outlive the items.
std::vector<TBodyItem> ItemsToWrite(const TX3DNode& node, const TX3DVersion& version,
                                    TNodePtr<TTransformNode>& transform)
{
    std::vector<TBodyItem> items = BodyItems(node, version);
    const auto* matrix = NodeCast<TMatrixTransformNode>(&node);
    if (!matrix || !IsWrittenAsTransform(node))
        return items;
    std::erase_if(items, [&](const TBodyItem& item) { return item.Field() == &matrix->FdMatrix; });
    // As the scene places what the node holds. A shear is a scale along turned axes, which a Transform has too.
    WarnIfNotAffine(
        matrix->FdMatrix.Value(), "X3D", [&] { return matrix->NiceName() + ": the matrix"; },
        "it is written as a Transform of its affine part, without the perspective");
    const TDecomposedShear parts = TransformFieldsOfMatrix(AffinePart(matrix->FdMatrix.Value()));
    transform = MakeNode<TTransformNode>();
    transform->FdTranslation.SetValue(parts.Parts.Translation);
    transform->FdRotation.SetValue(parts.Parts.Rotation);
    transform->FdScale.SetValue(parts.Parts.Scale);
    transform->FdScaleOrientation.SetValue(parts.ScaleOrientation);
    const int position = matrix->FdMatrix.PositionInParent();
    std::vector<TBodyItem> all;
    for (const TX3DField* field :
         {static_cast<const TX3DField*>(&transform->FdTranslation),
          static_cast<const TX3DField*>(&transform->FdRotation), static_cast<const TX3DField*>(&transform->FdScale),
          static_cast<const TX3DField*>(&transform->FdScaleOrientation)})
        if (!field->EqualsDefaultValue())
            all.push_back({position, field});
    all.insert(all.end(), items.begin(), items.end());
    return all;
}

/// Says of each node inside this one that the writers leave out that it is not written, once for each such node. Kept
/// out of the frames that nodes nest through. `topLevel` when `node` is the root of the file.
[[gnu::noinline]] void ReportLeftOutChildren(const TX3DNode& node, TX3DWriterNames& writer, bool topLevel = false)
{
    const auto report = [&](const TNodeField* field, TNodeSpan nodes, bool childrenAtTopLevel) {
        for (const TX3DNode* child : nodes)
            if (field ? !IsWrittenIn(*field, *child, childrenAtTopLevel) : !IsWrittenNode(*child))
                writer.LeaveOut(*child);
    };
    const auto* root = NodeCast<TX3DRootNode>(&node);
    for (const TSFNode& field : node.SFNodeFields())
        if (TX3DNode* child = field.Value())
            report(&field, {&child, 1}, false);
    for (const TMFNode& field : node.MFNodeFields())
        report(&field, field.Items(), topLevel && root && &field == &root->FdChildren);
    report(nullptr, node.VRML1Children(), false);
}

void WriteClassicNode(TX3DNode& node, TX3DWriterNames& writer)
{
    if (const auto name = writer.NodeNames.NameOf(node)) {
        writer.WriteIndent("USE ", EncodeX3DName(*name));
        return;
    }
    const std::string_view name = writer.Define(node);

    writer.WriteIndent();
    if (!name.empty())
        writer.Write("DEF ", EncodeX3DName(name), " ");
    writer.Writeln(EncodeX3DIdentifier(WrittenType(node, writer.Version()), writer.Version()), " {");
    ReportLeftOutChildren(node, writer);
    {
        const TIndentGuard indent(writer);
        TNodePtr<TTransformNode> transform;
        WriteItems(ItemsToWrite(node, writer.Version(), transform), writer);
        for (const TIsClause& clause : IsClausesOf(node, writer.Version(), false))
            writer.WritelnIndent(EncodeX3DIdentifier(clause.NodeField, writer.Version()), " IS ",
                                 EncodeX3DIdentifier(clause.ProtoField, writer.Version()));
    }
    writer.WriteIndent("}");
}

std::string_view ElementName(const TX3DNode& node, const TX3DVersion& version)
{
    return node.Is<TX3DPrototypeNode>() ? "ProtoInstance" : WrittenType(node, version);
}

void WriteContainerField(const TX3DNode& node, std::string_view containerField, TX3DWriterNames& writer)
{
    if (!containerField.empty() &&
        containerField != node.DefaultContainerFieldInContext(writer.Version(), writer.ParentNode))
        writer.Write(" containerField=", StringToX3DXml(containerField));
}

/// Writes the fields that are attributes, each on its own line, and takes them out of the list.
void WriteAttributes(std::vector<TBodyItem>& items, TX3DWriterNames& writer)
{
    const auto isAttribute = [](const TBodyItem& item) { return item.Field() && !IsWrittenAsElements(*item.Field()); };

    const TIndentGuard indent(writer);
    for (const TBodyItem& item : items)
        if (isAttribute(item)) {
            writer.Writeln();
            writer.WriteIndent(item.Field()->NameForVersion(writer.Version()), "=");
            WriteFieldValue(*item.Field(), writer);
        }
    std::erase_if(items, isAttribute);
}

void WriteFieldValueElement(const TX3DField& field, TX3DWriterNames& writer)
{
    const bool asElements = IsWrittenAsElements(field);
    writer.WritelnIndent("<fieldValue name=", MemberNameToXml(field.X3DName()), asElements ? ">" : "");
    {
        const TIndentGuard indent(writer);
        if (!asElements)
            writer.WriteIndent("value=");
        WriteFieldElementValue(field, writer);
    }
    if (asElements)
        writer.WritelnIndent("</fieldValue>");
    else
        writer.Writeln(" />");
}

void WriteIsElement(std::span<const TIsClause> clauses, TX3DWriterNames& writer)
{
    writer.WritelnIndent("<IS>");
    for (const TIsClause& clause : clauses)
        writer.WritelnIndent("\t<connect nodeField=", MemberNameToXml(clause.NodeField),
                             " protoField=", MemberNameToXml(clause.ProtoField), " />");
    writer.WritelnIndent("</IS>");
}

constexpr std::string_view ContactOrder[] = {"body1", "body2", "geometry1", "geometry2"};
constexpr std::string_view HAnimSegmentOrder[] = {"children", "displacers"};
constexpr std::string_view ParticleSystemOrder[] = {"appearance", "geometry", "color",
                                                    "emitter",    "physics",  "texCoord"};
constexpr std::string_view PickSensorOrder[] = {"pickingGeometry", "pickTarget"};
constexpr std::string_view Texture3DOrder[] = {"textureProperties", "texture"};

struct TChildOrder {
    std::string_view NodeType;
    std::span<const std::string_view> Fields;
};

/// The nodes whose element the schema gives a fixed sequence of child nodes, with the fields of those in that order.
/// Elsewhere the children keep the order of the file.
constexpr TChildOrder ChildOrders[] = {
    {"ComposedTexture3D", Texture3DOrder},    {"Contact", ContactOrder},
    {"HAnimSegment", HAnimSegmentOrder},      {"LinePickSensor", PickSensorOrder},
    {"ParticleSystem", ParticleSystemOrder},  {"PointPickSensor", PickSensorOrder},
    {"PrimitivePickSensor", PickSensorOrder}, {"VolumePickSensor", PickSensorOrder},
};

std::span<const std::string_view> ChildOrderOf(const TX3DNode& node)
{
    const auto order = std::ranges::find(ChildOrders, node.X3DType(), &TChildOrder::NodeType);
    return order != std::ranges::end(ChildOrders) ? order->Fields : std::span<const std::string_view>();
}

/// The content model of every node element begins with the declarations of its fields (or the values of a prototype
/// call's fields), then <IS>, then the node's metadata, and only then the rest, in the order of `ChildOrders`, those of
/// other fields after them. Returns where the rest begins.
std::vector<TBodyItem>::iterator PutInSchemaOrder(const TX3DNode& node, std::vector<TBodyItem>& items,
                                                  bool isPrototypeCall)
{
    const std::span<const std::string_view> order = ChildOrderOf(node);
    const auto rank = [&](const TBodyItem& item) {
        if (std::holds_alternative<TDeclaredMember>(item.Content) || (isPrototypeCall && item.Field()))
            return size_t{0};
        if (item.Field() && item.Field()->X3DName() == "metadata")
            return size_t{1};
        const auto place = item.Field() ? std::ranges::find(order, item.Field()->X3DName()) : order.end();
        return 2 + static_cast<size_t>(place - order.begin());
    };
    if (!std::ranges::is_sorted(items, {}, rank))
        std::ranges::stable_sort(items, {}, rank);
    return std::ranges::find_if(items, [&](const TBodyItem& item) { return rank(item) > 0; });
}

/// Goes on in the start tag, after the attributes that say which node this is.
void WriteXmlBody(const TX3DNode& node, std::string_view elementName, TX3DWriterNames& writer)
{
    const TScopedValue parent(writer.ParentNode, &node);
    const bool isPrototypeCall = node.Is<TX3DPrototypeNode>();
    const std::vector<TIsClause> clauses = IsClausesOf(node, writer.Version(), true);
    TNodePtr<TTransformNode> transform;
    std::vector<TBodyItem> items = ItemsToWrite(node, writer.Version(), transform);
    ReportLeftOutChildren(node, writer);

    if (!isPrototypeCall)
        WriteAttributes(items, writer);
    if (items.empty() && clauses.empty()) {
        writer.Writeln(" />");
        return;
    }

    writer.Writeln(">");
    {
        const TIndentGuard indent(writer);
        const auto rest = PutInSchemaOrder(node, items, isPrototypeCall);
        for (const TBodyItem& item : std::span(items.begin(), rest)) {
            if (isPrototypeCall)
                WriteFieldValueElement(*item.Field(), writer);
            else
                std::visit(TItemWriter{writer}, item.Content);
        }
        if (!clauses.empty())
            WriteIsElement(clauses, writer);
        WriteItems(std::span(rest, items.end()), writer);
    }
    writer.WritelnIndent("</", elementName, ">");
}

void WriteXmlNode(TX3DNode& node, std::string_view containerField, TX3DWriterNames& writer)
{
    // <Scene> is not indented, though it stands inside <X3D>.
    if (writer.IndentLevel() + 1 >= MaxXMLDepth)
        throw EGraphTooDeep("Nodes are nested too deeply for the XML encoding");

    const std::string_view elementName = ElementName(node, writer.Version());
    writer.WriteIndent("<", elementName);
    // Tools expect the prototype's name on every ProtoInstance, also on one that is a USE.
    if (node.Is<TX3DPrototypeNode>())
        writer.Write(" name=", MemberNameToXml(node.X3DType()));

    if (const auto name = writer.NodeNames.NameOf(node)) {
        writer.Write(" USE=", NodeNameToXml(*name));
        WriteContainerField(node, containerField, writer);
        writer.Writeln(" />");
        return;
    }
    const std::string_view name = writer.Define(node);

    if (!name.empty())
        writer.Write(" DEF=", NodeNameToXml(name));
    WriteContainerField(node, containerField, writer);
    for (const auto& [attribute, value] : node.PageAttributes())
        writer.Write(" ", attribute, "=", StringToX3DXml(value));
    WriteXmlBody(node, elementName, writer);
}

/// The classic encoding leaves the last line open.
void NodeSaveToStream(TX3DNode& node, std::string_view containerField, TX3DWriterNames& writer)
{
    const TWalkLevel level;
    if (writer.IsXml())
        WriteXmlNode(NodeAsWritten(node), containerField, writer);
    else
        WriteClassicNode(NodeAsWritten(node), writer);
}

/// `inFieldElement` when the nodes stand inside an element that names their field already. The nodes that are not
/// written are passed over.
void WriteNodeList(const TNodeField& field, TNodeSpan nodes, TX3DWriterNames& writer, bool inFieldElement)
{
    const auto isWritten = [&](const TX3DNode* node) { return IsWrittenIn(field, *node); };
    if (writer.IsXml()) {
        const std::string containerField = inFieldElement ? std::string() : field.NameForVersion(writer.Version());
        for (TX3DNode* node : nodes)
            if (isWritten(node))
                NodeSaveToStream(*node, containerField, writer);
        return;
    }

    const auto written = std::ranges::count_if(nodes, isWritten);
    if (written == 0) {
        writer.Write("[]");
    } else if (written == 1) {
        writer.DiscardNextIndent();
        NodeSaveToStream(**std::ranges::find_if(nodes, isWritten), {}, writer);
    } else {
        writer.Writeln("[");
        for (const TIndentGuard indent(writer); TX3DNode * node : nodes)
            if (isWritten(node)) {
                NodeSaveToStream(*node, {}, writer);
                writer.Writeln();
            }
        writer.WriteIndent("]");
    }
}

/// Whether a value given to the field of this name on an instance of the prototype reaches the url of an Anchor in
/// its body, through IS clauses, also those of the instances of other prototypes there.
bool ReachesAnchorUrl(const TX3DPrototypeBase& prototype, std::string_view fieldName)
{
    const TX3DPrototype* definition = prototype.Definition();
    if (!definition || !definition->Node)
        return false;
    const auto connects = [&](const TX3DField& field) {
        return std::ranges::find(field.IsClauseNames(), fieldName) != field.IsClauseNames().end();
    };
    bool reaches = false;
    std::unordered_set<const TX3DNode*> visited;
    const auto visit = [&](const auto& self, TX3DNode& given) -> void {
        TX3DNode& node = NodeAsWritten(given);
        if (reaches || !visited.insert(&node).second)
            return;
        const TWalkLevel level;
        if (const auto* anchor = NodeCast<TAnchorNode>(&node))
            reaches = connects(anchor->FdUrl);
        else if (const auto* instance = NodeCast<TX3DPrototypeNode>(&node))
            for (const TX3DField& field : instance->Fields())
                reaches = reaches || (field.Type() == TFieldType::MFString && connects(field) &&
                                      ReachesAnchorUrl(instance->Prototype(), field.X3DName()));
        VisitWrittenChildren(node, [&](TX3DNode& child) { self(self, child); });
    };
    visit(visit, *definition->Node);
    return reaches;
}

/// Whether the field holds the links of an Anchor: its url, or a field of a prototype whose value reaches one.
bool HoldsAnchorLinks(const TX3DField& field, const TX3DWriterNames& writer)
{
    if (const auto* anchor = NodeCast<TAnchorNode>(field.ParentNode()))
        return &field == &anchor->FdUrl;
    if (const auto* instance = NodeCast<TX3DPrototypeNode>(field.ParentNode()))
        return ReachesAnchorUrl(instance->Prototype(), field.X3DName());
    return !field.ParentNode() && writer.Interface && ReachesAnchorUrl(*writer.Interface, field.X3DName());
}

/// An Anchor's link "#name" binds the viewpoint of that name in the model. Where the viewpoint is written under
/// another name, or in another form, the link is written with that, so that it binds the viewpoint still; so is one
/// that names the alias of an IMPORT.
std::optional<std::vector<std::string>> LinksAsWritten(const TX3DField& field, TX3DWriterNames& writer)
{
    const auto* urls = field.As<TMFString>();
    if (!urls || std::ranges::none_of(urls->Items(), [](const std::string& url) { return url.starts_with('#'); }) ||
        !HoldsAnchorLinks(field, writer))
        return std::nullopt;

    std::optional<std::vector<std::string>> written;
    for (size_t index = 0; index < urls->Count(); ++index) {
        const std::string& url = urls->Items()[index];
        if (!url.starts_with('#'))
            continue;
        std::string_view name;
        if (const TX3DNode* viewpoint = writer.LinkedViewpoint(url.substr(1)))
            name = writer.NameToReferTo(*viewpoint);
        else if (const std::string* alias = writer.LinkedImport(url.substr(1)))
            name = *alias;
        else
            continue;
        std::string link = "#" + (writer.IsXml() ? EncodeX3DXmlName(name) : EncodeX3DName(name));
        if (link == url)
            continue;
        if (!written)
            written = urls->Items();
        (*written)[index] = std::move(link);
    }
    return written;
}

/// Kept out of the functions that nodes nest through, whose frames stay small.
[[gnu::noinline]] void WritePlainValue(const TX3DField& field, TX3DWriterNames& writer)
{
    if (auto links = LinksAsWritten(field, writer)) {
        TMFString written;
        written.SetValue(std::move(*links));
        SaveToStreamValue(written, writer);
    } else {
        SaveToStreamValue(field, writer);
    }
}

/// As of a weak link, a weak item that has no name could only be written as a copy that holds itself. Apart from
/// `WriteValue`, so that its frame in the writing of a deep graph stays small.
[[gnu::noinline]] void WriteNamedItems(const TMFNode& list, TX3DWriterNames& writer, bool inFieldElement)
{
    TX3DNodeList named;
    for (size_t index = 0; index < list.Count(); ++index)
        if (list.Child(index) || !list.Item(index)->X3DName().empty())
            named.push_back(list.Item(index));
    WriteNodeList(list, named, writer, inFieldElement);
}

void WriteValue(const TX3DField& field, TX3DWriterNames& writer, bool inFieldElement)
{
    if (const auto* list = field.As<TMFNode>()) {
        if (list->HasWeakItems())
            WriteNamedItems(*list, writer, inFieldElement);
        else
            WriteNodeList(*list, list->Items(), writer, inFieldElement);
    } else if (const auto* single = field.As<TSFNode>()) {
        TX3DNode* node = writer.NodeToWrite(*single);
        if (node && (IsWrittenIn(*single, *node) || writer.IsXml()))
            WriteNodeList(*single, {&node, 1}, writer, inFieldElement);
        else
            writer.Write(writer.IsXml() ? "\"NULL\"" : "NULL");
    } else {
        const bool needsQuotes = writer.IsXml() && SaveToXmlValue(field) == TSaveToXmlMethod::sxAttribute;
        const std::string_view quote = needsQuotes ? "\"" : "";
        writer.Write(quote);
        WritePlainValue(field, writer);
        writer.Write(quote);
    }
}

} // namespace

void SaveToStream(TX3DNode& node, TX3DWriterNames& writer)
{
    if (const auto* root = NodeCast<TX3DRootNode>(&node); root && root->SaveAsRootNode) {
        const TWalkLevel level;
        ReportLeftOutChildren(*root, writer, !writer.InPrototypeBody);
        WriteItems(RootItems(*root, !writer.InPrototypeBody), writer);
        return;
    }

    NodeSaveToStream(node, {}, writer);
    if (!writer.IsXml())
        writer.Writeln();
}

void WriteFieldValue(const TX3DField& field, TX3DWriterNames& writer)
{
    WriteValue(field, writer, false);
}

void WriteFieldElementValue(const TX3DField& field, TX3DWriterNames& writer)
{
    WriteValue(field, writer, true);
}

} // namespace tarn
