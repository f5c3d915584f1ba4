// What a file means by a field it leaves out, held against the X3D 4 schema that the project keeps with its tests: the
// program must read the standard's default there, and write whatever another browser would otherwise read otherwise.

#include "base/stream/OutputStream.h"
#include "base/text/Strings.h"
#include "base/xml/XMLDocument.h"
#include "images/Image.h"
#include "support/Fixtures.h"
#include "support/Warnings.h"
#include "x3d/Register.h"
#include "x3d/fields/FieldInfo.h"
#include "x3d/fields/MultipleFields.h"
#include "x3d/fields/SingleFields.h"
#include "x3d/fields/SpecialFields.h"
#include "x3d/graph/NodesManager.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/geospatial/GeoMetadataNode.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace tarn {
namespace {

/// The defaults of a node's attributes, by name; none where the schema gives none.
using TAttributeDefaults = std::map<std::string, std::optional<std::string>, std::less<>>;

/// The attributes of the schema's node elements, with those of the types they extend.
class TSchemaDefaults {
public:
    explicit TSchemaDefaults(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        FDocument = ReadXMLFile(bytes.str());
        for (const TDOMElement item : FDocument.DocumentElement().ChildrenIterator()) {
            const std::string name(item.AttributeStringDef("name"));
            if (item.TagName() == "xs:complexType")
                FTypes.emplace(name, item);
            else if (item.TagName() == "xs:attributeGroup")
                FGroups.emplace(name, item);
            else if (item.TagName() == "xs:element")
                FElements.emplace(name, item);
        }
    }

    /// None for a name that the schema has no element of.
    std::optional<TAttributeDefaults> Of(std::string_view node) const
    {
        const auto element = FElements.find(node);
        if (element == FElements.end())
            return std::nullopt;
        TAttributeDefaults defaults;
        if (const std::optional<TDOMElement> type = element->second.TryChild("xs:complexType"))
            Collect(*type, defaults);
        else if (const auto named = FTypes.find(element->second.AttributeStringDef("type")); named != FTypes.end())
            Collect(named->second, defaults);
        return defaults;
    }

private:
    /// A derived type's attributes come first and so hide those of the same name in its base.
    void Collect(TDOMElement type, TAttributeDefaults& defaults) const
    {
        for (const TDOMElement item : type.ChildrenIterator()) {
            const std::string_view tag = item.TagName();
            if (tag == "xs:attribute") {
                const auto value = item.TryAttributeString("default");
                defaults.emplace(item.AttributeString("name"),
                                 value ? std::optional<std::string>(*value) : std::nullopt);
            } else if (tag == "xs:attributeGroup") {
                if (const auto group = FGroups.find(item.AttributeStringDef("ref")); group != FGroups.end())
                    Collect(group->second, defaults);
            } else if (tag == "xs:complexContent" || tag == "xs:simpleContent") {
                for (const TDOMElement derivation : item.ChildrenIterator()) {
                    Collect(derivation, defaults);
                    if (const auto base = FTypes.find(derivation.AttributeStringDef("base")); base != FTypes.end())
                        Collect(base->second, defaults);
                }
            }
        }
    }

    TXMLDocument FDocument;
    std::map<std::string, TDOMElement, std::less<>> FTypes, FGroups, FElements;
};

const TSchemaDefaults& Schema()
{
    static const TSchemaDefaults schema(FixturePath("program/schema/x3d-4.0.xsd"));
    return schema;
}

/// Where the program reads a field left out otherwise than the schema says, on purpose. The writer must still write
/// what keeps its meaning.
const std::set<std::string, std::less<>> KnownDeviations = {
    // The standard leaves the quickest filter to the browser; the program's is the nearest pixel, so a texture that
    // leaves its filters out keeps the program's smoother one.
    "TextureProperties.magnificationFilter",
    "TextureProperties.minificationFilter",
    // The standard's node table has a grid without heights empty, as VRML 97 does; the schema gives it 2 x 2 heights
    // of zero.
    "ElevationGrid.height",
    "ElevationGrid.xDimension",
    "ElevationGrid.zDimension",
    "GeoElevationGrid.height",
    "GeoElevationGrid.xDimension",
    "GeoElevationGrid.zDimension",
};

/// Where the schema cannot say the standard's default, with the default that it stands for.
const std::map<std::string, std::string, std::less<>> SchemaCannotSay = {
    // The schema's UnlitMaterial extends the one-sided material and so keeps its black, which it cannot override; the
    // standard's unlit material is white.
    {"UnlitMaterial.emissiveColor", "1 1 1"},
    // A joint without limits: the schema writes that as three zeros and has no text for the empty list that older
    // versions and the program have, which means the same.
    {"HAnimJoint.llimit", ""},
    {"HAnimJoint.ulimit", ""},
};

/// The standard's default of a field that `Compared` accepts, in the schema's text. The schema writes some words in
/// lower case that the program reads in upper case, as the standard gives them.
std::string DefaultOf(const TX3DField& field, std::string_view node, const TAttributeDefaults& schema)
{
    if (const auto own = SchemaCannotSay.find(FormatDot("{}.{}", node, field.X3DName())); own != SchemaCannotSay.end())
        return own->second;
    const std::string& text = *schema.find(field.X3DName())->second;
    const TWordTable* words = field.Info().Words;
    const bool upper = words && std::ranges::all_of(words->Words, [](auto word) { return word == UpperCase(word); });
    return upper ? UpperCase(text) : text;
}

bool Compared(const TX3DField& field, const TAttributeDefaults& schema)
{
    if (field.Is<TSFNode>() || field.Is<TMFNode>())
        return false;
    const auto attribute = schema.find(field.X3DName());
    return attribute != schema.end() && attribute->second;
}

std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '\'')
            escaped += "&apos;";
        else
            escaped += c;
    }
    return escaped;
}

/// The one node in the data of the file's first node. Warnings fail the test, but the one of a node that is read and
/// not acted on.
TNodeRef ReadNode(const std::string& text, std::string_view mimeType)
{
    const TCapturedWarnings warnings;
    const auto root = LoadNode(text, "file:///missing/model", mimeType);
    EXPECT_THAT(warnings.Texts(), testing::Each(testing::HasSubstr("is read and kept, but"))) << text;
    const auto* data = root->FdChildren.Count() ? root->FdChildren.Item(0)->Field("data").As<TMFNode>() : nullptr;
    if (!data || data->Count() != 1)
        throw EError("Not read: {}", text);
    return data->Item(0);
}

/// The node of one element with these attributes, as a reader of X3D 4 makes it.
TNodeRef ReadElement(std::string_view type, const std::map<std::string, std::string, std::less<>>& attributes)
{
    std::string element = FormatDot("<{} containerField='data'", type);
    for (const auto& [name, value] : attributes)
        element += FormatDot(" {}='{}'", name, Escaped(value));
    return ReadNode(
        FormatDot("<X3D version='4.0' profile='Full'><Scene><GeoMetadata>{}/></GeoMetadata></Scene></X3D>", element),
        "model/x3d+xml");
}

/// The node with these fields, as a reader of VRML 97 makes it.
TNodeRef ReadVrml97(std::string_view type, std::string_view fields = {})
{
    return ReadNode(FormatDot("#VRML V2.0 utf8\nGeoMetadata {{ data {} {{ {} }} }}", type, fields), "model/vrml");
}

std::map<std::string, std::string, std::less<>> ExplicitDefaults(const TX3DNode& node, const TAttributeDefaults& schema)
{
    std::map<std::string, std::string, std::less<>> attributes;
    for (const TX3DField& field : node.Fields())
        if (Compared(field, schema))
            attributes.emplace(field.X3DName(), DefaultOf(field, node.X3DType(), schema));
    return attributes;
}

/// Equal as values. Turns by no angle are equal whatever their axes.
bool SameValue(const TX3DField& a, const TX3DField& b)
{
    if (const auto* image = a.As<TSFImage>())
        return image->Value().IsEqual(b.As<TSFImage>()->Value());
    if (const auto* rotation = a.As<TSFRotation>())
        if (rotation->RotationRad() == 0 && b.As<TSFRotation>()->RotationRad() == 0)
            return true;
    return a.Equals(b);
}

/// The attributes of the first element of the type in the written X3D 4 file.
std::optional<std::map<std::string, std::string, std::less<>>> WrittenAttributes(TDOMElement parent,
                                                                                 std::string_view type)
{
    for (const TDOMElement child : parent.ChildrenIterator()) {
        if (child.TagName() == type) {
            std::map<std::string, std::string, std::less<>> attributes;
            for (const auto [name, value] : child.Attributes())
                if (name != "containerField" && name != "DEF")
                    attributes.emplace(name, value);
            return attributes;
        }
        if (auto inner = WrittenAttributes(child, type))
            return inner;
    }
    return std::nullopt;
}

/// The node written as X3D 4 XML, and read as the schema says: with its default for what the file leaves out.
TNodeRef AsAnotherBrowserReadsIt(const TNodeRef& node, const TAttributeDefaults& schema)
{
    const auto holder = MakeNode<TGeoMetadataNode>();
    holder->FdData.Add(node);
    const auto root = MakeNode<TX3DRootNode>();
    root->ForceVersion = TX3DVersion{4, 0};
    root->FdChildren.Add(holder);
    TMemoryStream out;
    SaveNode(*root, out, "model/x3d+xml");
    const std::string text = out.TakeContents();

    const TXMLDocument document = ReadXMLFile(text);
    auto attributes = WrittenAttributes(document.DocumentElement(), node->X3DType());
    if (!attributes)
        throw EError("Not written: {}", text);
    for (const auto& [name, value] : ExplicitDefaults(*node, schema))
        attributes->emplace(name, value);
    return ReadElement(node->X3DType(), *attributes);
}

/// Each standard node that the program knows in X3D 4, with the schema's defaults of its attributes.
template <class TCheck>
void ForEachStandardNode(TCheck check)
{
    RegisterX3D();
    size_t checked = 0;
    for (const TNodeClass* nodeClass : NodesManager().Registered()) {
        if (NodesManager().X3DTypeToClass(nodeClass->X3DType, {4, 0}) != nodeClass)
            continue;
        if (const std::optional<TAttributeDefaults> schema = Schema().Of(nodeClass->X3DType)) {
            SCOPED_TRACE(nodeClass->X3DType);
            EXPECT_NO_THROW(check(*nodeClass, *schema));
            ++checked;
        }
    }
    // Nearly all of the standard's nodes, which the schema holds with the attributes of their types.
    EXPECT_GT(checked, 240u);
    EXPECT_EQ(Schema().Of("SpotLight")->at("beamWidth"), "0.7854");
    EXPECT_EQ(Schema().Of("Box")->at("size"), "2 2 2");
}

TEST(StandardDefaults, AFieldLeftOutOfAnX3D4FileHasTheSchemasDefault)
{
    ForEachStandardNode([](const TNodeClass& nodeClass, const TAttributeDefaults& schema) {
        const TNodeRef leftOut = ReadElement(nodeClass.X3DType, {});
        const TNodeRef given = ReadElement(nodeClass.X3DType, ExplicitDefaults(*leftOut, schema));
        for (const TX3DField& field : leftOut->Fields()) {
            const std::string name = FormatDot("{}.{}", nodeClass.X3DType, field.X3DName());
            if (Compared(field, schema) && !KnownDeviations.contains(name)) {
                EXPECT_TRUE(SameValue(field, given->Field(field.X3DName())))
                    << name << ": the standard's default is " << DefaultOf(field, nodeClass.X3DType, schema);
            }
        }
    });
}

TEST(StandardDefaults, TheX3D4WriterKeepsTheMeaningOfEveryField)
{
    ForEachStandardNode([](const TNodeClass& nodeClass, const TAttributeDefaults& schema) {
        // A node of another format has the program's own defaults; one read from a file, its version's standard's.
        std::vector<TNodeRef> nodes = {nodeClass.Create(), ReadElement(nodeClass.X3DType, {})};
        if (NodesManager().X3DTypeToClass(nodeClass.X3DType, {2, 0}) == &nodeClass)
            nodes.push_back(ReadVrml97(nodeClass.X3DType));
        for (const TNodeRef& node : nodes) {
            const TNodeRef read = AsAnotherBrowserReadsIt(node, schema);
            for (const TX3DField& field : node->Fields()) {
                if (Compared(field, schema)) {
                    EXPECT_TRUE(SameValue(field, read->Field(field.X3DName())))
                        << nodeClass.X3DType << "." << field.X3DName() << " is read as "
                        << DefaultOf(field, nodeClass.X3DType, schema) << " when left out";
                }
            }
        }
    });
}

TEST(StandardDefaults, EveryAttributeThatTheSchemaGivesANodeIsOneOfItsFields)
{
    // What the schema gives every element besides its fields. A reader takes an attribute only for a field, so an
    // event of that name would not do; but the schema also lists an output of HAnimMotion, which the standard makes
    // an event.
    const std::set<std::string, std::less<>> notFields = {"DEF", "USE", "class", "id", "style", "containerField"};
    const std::set<std::string, std::less<>> events = {"HAnimMotion.frameCount"};
    ForEachStandardNode([&](const TNodeClass& nodeClass, const TAttributeDefaults& schema) {
        const TNodeRef node = nodeClass.Create();
        for (const auto& [name, value] : schema) {
            const std::string member = FormatDot("{}.{}", nodeClass.X3DType, name);
            if (events.contains(member))
                EXPECT_TRUE(node->FindFieldOrEvent(name)) << member;
            else
                EXPECT_TRUE(notFields.contains(name) || node->FindField(name)) << member;
        }
    });
}

TEST(StandardDefaults, AFieldLeftOutOfAVrml97FileHasItsStandardsDefault)
{
    RegisterX3D();
    // Those of the VRML 97 node table that differ from the X3D 4 schema's.
    const std::pair<std::string_view, std::string_view> defaults[] = {
        {"SpotLight", "beamWidth 1.570796"},
        {"SpotLight", "cutOffAngle 0.785398"},
        {"NavigationInfo", "type [\"WALK\", \"ANY\"]"},
        {"ElevationGrid", "height []"},
        {"ElevationGrid", "xDimension 0"},
        {"ElevationGrid", "zDimension 0"},
    };
    for (const auto& [type, field] : defaults) {
        const std::string_view name = field.substr(0, field.find(' '));
        EXPECT_TRUE(SameValue(ReadVrml97(type)->Field(name), ReadVrml97(type, field)->Field(name)))
            << type << "." << field;
    }
}

} // namespace
} // namespace tarn
