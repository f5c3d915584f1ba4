/*
 * Feeds X3D texts to ModelFromText and checks the graph, the warnings and the errors that come
 * out. Typically a test sets up a TCapturedWarnings, reads a text wrapped by XmlFile, then
 * compares the warnings and the graph, the latter through Outline or by writing it again with
 * ModelToText. The capture has to exist before the read whose warnings it holds, and Take empties
 * it, so a second read in the same test starts from nothing. Input that can be skipped costs a
 * warning, while a broken structure throws.
 */
#include "x3d/xml/XmlReader.h"

#include "base/xml/XMLDocument.h"
#include "support/Errors.h"
#include "support/Warnings.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/support/ModelText.h"

namespace tarn {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Declares no interface fields, so a <fieldValue> in an instance of P names something unknown. A
// std::string, so that the cases below can append to it with +.
const std::string EmptyProto = "<ProtoDeclare name='P'><ProtoBody><Group/></ProtoBody></ProtoDeclare>";

// The angle unit must reach the values of the scene: a rotation by 2 with the factor 0.25 comes
// out as 0.5. The third part of the version is accepted and dropped, so 3.3.1 is written as V3.3.
TEST(XmlReader, ReadsTheHeader)
{
    TCapturedWarnings warnings;
    // Flawed statements stand among good ones of the same kind: a component without a name, an
    // angle unit without a factor, and a length factor of 1e999, which is beyond the range of a
    // double. The flawed length unit comes after the good one and must not undo its 0.5.
    const auto root = ModelFromText(R"(<X3D version="3.3.1" profile="Immersive"><head>
        <component name="Text"/> <component name="NURBS" level="3"/> <component/>
        <unit category="length" name="half" conversionFactor="0.5"/> <unit category="angle" name="x"/>
        <unit category="angle" name="quarter" conversionFactor="0.25"/> <unit category="length" name="x" conversionFactor="1e999"/>
        <meta name="a" content="b"/> <other/>
        </head><Scene><Transform rotation="0 1 0 2"/></Scene></X3D>)");

    // ElementsAre compares the number and the order as well, so the list follows the text, and a
    // further warning about one of the good statements would fail here.
    EXPECT_THAT(
        warnings.Take(),
        ElementsAre(HasSubstr("<component> element without"), HasSubstr("Missing <unit>"),
                    HasSubstr("1 number of the UNIT \"length\" is infinite or not a number, and keeps its default"),
                    HasSubstr("unrecognized element \"other\"")));
    EXPECT_THAT(ModelToText(*root, ClassicMime), testing::StartsWith("#X3D V3.3 utf8\n\nPROFILE Immersive\n"));
    // Text gives no level and gets 1, while NURBS keeps its 3.
    for (const char* part : {"COMPONENT Text:1", "COMPONENT NURBS:3", "UNIT length modelUnit 0.5", "META \"a\" \"b\"",
                             "rotation 0 1 0 0.5"})
        EXPECT_THAT(Outline(*root), HasSubstr(part));
}

// Having no version and having 2.0 lead to the same result, 4.1. The profile is missing in both
// cases too, which accounts for the second warning; neither lack stops the load.
TEST(XmlReader, AssumesTheNewestVersionForAMissingOrTooLowOne)
{
    // The type has to be std::string: two string literals cannot be joined with +.
    for (const std::string attribute : {"", "version='2.0'"}) {
        TCapturedWarnings warnings;
        const auto root = ModelFromText("<X3D " + attribute + "><Scene/></X3D>");
        EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("X3D version number"), HasSubstr("\"profile\" attribute")));
        EXPECT_THAT(ModelToText(*root, ClassicMime), testing::StartsWith("#X3D V4.1"));
    }
}

TEST(XmlReader, StructuralErrorsFailTheLoad)
{
    // Cases about the root, the version or the scene itself are whole texts, the others go through
    // XmlFile. Checks come in an order: <field/> lacks everything but is refused for its access
    // type, so the cases for a missing name have to supply the access type and the type. An empty
    // name counts as missing, and access types are case-sensitive: InputOutput is unknown where
    // inputOutput is accepted.
    const std::pair<std::string, std::string> cases[] = {
        {"<Scene/>", "Root element of X3D file must be <X3D>"},
        {"<X3D version='3'><Scene/></X3D>", "expected at least 2 components"},
        {"<X3D version='3.-1'><Scene/></X3D>", "the minor number is negative"},
        {"<X3D version='3.0'/>", "Child \"Scene\" not found"},
        {XmlFile("<ProtoInstance/>"), "doesn't specify \"name\""},
        {XmlFile("<ProtoInstance name='P'/>"), "unknown prototype name \"P\""},
        {XmlFile("<ProtoDeclare/>"), "Missing \"name\" for <ProtoDeclare>"},
        {XmlFile("<ProtoDeclare name=''><ProtoBody><Group/></ProtoBody></ProtoDeclare>"),
         "Missing \"name\" for <ProtoDeclare>"},
        {XmlFile("<ProtoDeclare name='P'/>"), "Missing <ProtoBody>"},
        {XmlFile("<ExternProtoDeclare name='P'/>"), "Missing \"url\""},
        {XmlFile("<Script><field/></Script>"), "Missing access type"},
        {XmlFile("<Script><field accessType='InputOutput'/></Script>"), "Access type \"InputOutput\" unknown"},
        {XmlFile("<Script><field accessType='inputOnly' type='SFBool'/></Script>"), "Missing name"},
        {XmlFile("<Script><field accessType='inputOnly' type='SFBool' name=''/></Script>"), "Missing name"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_ERROR(ModelFromText(text), EError, message);
}

TEST(XmlReader, SkipsWhatItCannotUseWithOneWarning)
{
    struct TCase {
        std::string Statements, Warning, Result;
    };
    // What is dropped is as small as possible. An infinite number (1e400) costs only the
    // translation, and the scale beside it is still read. An unknown containerField falls back to
    // the default, children, but a Box in a Group is lost, since its default is geometry and Group
    // has no such field. Of two nodes for one SFNode field the later wins: Box, then Cone, leaves
    // Cone.
    const TCase cases[] = {
        {"<Group odd='1'/>", "(unhandled X3D XML attribute) \"odd\" in node \"Group\"", "Group { }"},
        {"<Group><Group USE='A'/></Group>", "\"A\" undefined", "Group { }"},
        {"<Group USE='A'/><Group/>", "\"A\" undefined", "Group { }"},
        {"<Group DEF='A'><Group USE='A'/></Group>", "Cycles in VRML/X3D graph", "DEF A Group { }"},
        {"<Group><Shape containerField='odd'/></Group>", "value \"children\" succeeded",
         "Group { children Shape { } }"},
        {"<Group><Box/></Group>", "\"geometry\" by node \"Box\" inside node \"Group\"", "Group { }"},
        {"<Group><Box containerField='visible'/></Group>", "\"visible\" is not SFNode or MFNode", "Group { }"},
        {"<Shape><Box/><Cone/></Shape>", "More than one value", "Shape { geometry Cone { } }"},
        {"<Shape geometry='A'/>", "Invalid node name for SFNode field: \"A\"", "Shape { }"},
        {"<Transform translation='1e400 0 0' scale='2 2 2'/>",
         "1 number of the field \"translation\" is infinite or not a number", "Transform { scale 2 2 2 }"},
        {"<Group DEF='A' children='A'/>", "MFNode value inside node \"A\"", "DEF A Group { }"},
        {"<Group><![CDATA[x]]></Group>", "doesn't allow CDATA", "Group { }"},
        {"<Group><field accessType='inputOnly' type='SFBool' name='a'/></Group>", "doesn't allow interface",
         "Group { }"},
        {"<Group><IS><connect nodeField='odd' protoField='a'/></IS></Group>", "known field/event name", "Group { }"},
        {"<Group><IS><connect nodeField='visible'/></IS></Group>", "Missing \"protoField\"", "Group { }"},
        {"<Group><fieldValue name='children'><Shape/></fieldValue></Group>",
         "<fieldValue> is allowed only inside <ProtoInstance>, not in node \"Group\"", "Group { }"},
        {"<fieldValue name='a' value='1'/><Group/>", "<fieldValue> is allowed only inside <ProtoInstance>",
         "Group { }"},
        {EmptyProto + "<ProtoInstance name='P'><fieldValue name='a'/></ProtoInstance>", "unknown field name", "P { }"},
        {EmptyProto + "<ProtoInstance name='P'><Group/></ProtoInstance>", "but \"Group\" found", "P { }"},
    };
    for (const TCase& each : cases) {
        // Declared inside the loop, so that each case is compared with its own warnings alone.
        TCapturedWarnings warnings;
        const auto root = ModelFromText(XmlFile(each.Statements));
        EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr(each.Warning)));
        // Only the end is compared, so a case that starts with EmptyProto need not spell out the
        // declaration.
        EXPECT_THAT(Outline(*root), testing::EndsWith(each.Result));
    }
}

// Unread attributes are counted by element and attribute name: dir on two <meta> elements gives
// one warning with "(2 times)". Namespace and schema attributes on <X3D>, and containerField
// beside USE, must not be counted as unread.
TEST(XmlReader, SaysOnceWhatNothingReadsAndNothingTwice)
{
    TCapturedWarnings warnings;
    ModelFromText(
        R"(<X3D version="3.3" profile="Immersive" odd="1" xmlns:xsd="http://www.w3.org/2001/XMLSchema-instance"
        xsd:noNamespaceSchemaLocation="x3d.xsd"><head><meta name="a" content="b" dir="ltr"/><meta name="c" dir="rtl"/>
        <other odd="1"/></head>
        <Scene><Group DEF="G" containerField="children"/><Group USE="G" containerField="children"/>
        <Odd DEF="O" odd="1"><Group/></Odd><Group><IS><other odd="1"/></IS></Group>
        <TimeSensor DEF="T"/><ROUTE fromNode="T" fromField="isActive" toNode="G" toField="visible" odd="1"/>
        </Scene></X3D>)");

    // Unknown nodes, fields and elements are said as they are met, and their content with them.
    EXPECT_THAT(warnings.Take(),
                ElementsAre(HasSubstr("unrecognized element \"other\" in <head>"), HasSubstr("node type \"Odd\""),
                            HasSubstr("Only <connect> elements"), "X3D: Attribute \"odd\" of <X3D> is not read",
                            "X3D: Attribute \"dir\" of <meta> is not read (2 times)",
                            "X3D: Attribute \"odd\" of <ROUTE> is not read"));
}

TEST(XmlReader, KeepsThePageAttributesOfAnyNodeWithoutAWarning)
{
    // A field of such a name is still read as the field.
    TCapturedWarnings warnings;
    const auto root = ModelFromText(XmlFile("<Group class='a b' id='g' style='color: \"red\"'>"
                                            "<Shape id='s'><Text><FontStyle style='BOLD' class='c'/></Text></Shape>"
                                            "</Group>"));
    EXPECT_THAT(warnings.Take(), IsEmpty());
    // An exact comparison: class and id must not show up as fields, nor the style of Group, while
    // the style of FontStyle does.
    EXPECT_EQ(Outline(*root), "Group { children Shape { geometry Text { fontStyle FontStyle { style \"BOLD\" } } } }");

    // The XML encoding writes them back, of copies too, and reads them again.
    const auto copy = DeepCopy(*root);
    // Written from the copy, so this also fails if DeepCopy loses the attributes. The quotes
    // inside the style value have to come out as &quot; to keep the attribute intact.
    const std::string written = ModelToText(*copy, XmlMime);
    for (const char* attributes : {"<Group class=\"a b\" id=\"g\" style=\"color: &quot;red&quot;\"", "<Shape id=\"s\"",
                                   "<FontStyle class=\"c\""})
        EXPECT_THAT(written, HasSubstr(attributes));
    const auto read = ModelFromText(written);
    EXPECT_EQ(ModelToText(*read, XmlMime), written);
    EXPECT_THAT(warnings.Take(), IsEmpty());
}

TEST(XmlReader, AcceptsThePageAttributesOnEveryElement)
{
    // A prototype's instance keeps them as any node does; the other elements leave them.
    TCapturedWarnings warnings;
    // Starts with a space, so it can directly follow an element name or another attribute.
    const std::string page = " class='a' id='b' style='c'";
    const auto root = ModelFromText(
        "<X3D profile='Full' version='4.0'" + page + "><head" + page + "><meta name='n' content='c'" + page +
        "/><component name='Layering' level='1'" + page + "/></head><Scene" + page + "><ProtoDeclare name='P'" + page +
        "><ProtoInterface" + page + "><field name='f' type='SFBool' accessType='inputOutput' value='true'" + page +
        "/></ProtoInterface><ProtoBody" + page + "><Group><IS" + page + "><connect nodeField='visible' " +
        "protoField='f'" + page + "/></IS></Group></ProtoBody></ProtoDeclare><ProtoInstance name='P' DEF='I'" + page +
        "><fieldValue name='f' value='false'" + page + "/></ProtoInstance><TimeSensor DEF='T'/><ROUTE " +
        "fromNode='T' fromField='isActive' toNode='I' toField='f'" + page + "/><EXPORT localDEF='T' AS='E'" + page +
        "/></Scene></X3D>");
    // Version and profile are given above, so no header warning can hide one about the page
    // attributes.
    EXPECT_THAT(warnings.Take(), IsEmpty());
    EXPECT_THAT(ModelToText(*root, XmlMime),
                HasSubstr("<ProtoInstance name=\"P\" DEF=\"I\" class=\"a\" id=\"b\" style=\"c\""));
}

// Statements whose names are empty must vanish from the graph. If they were kept, they would be
// written without a usable name, and the text could not be read back.
TEST(XmlReader, TakesAnEmptyNameForAMissingOneSoThatWhatIsWrittenCanBeRead)
{
    TCapturedWarnings warnings;
    const std::string file = XmlFile(R"(<Inline DEF="I"/> <IMPORT inlineDEF="I" importedDEF="" AS=""/>
        <IMPORT inlineDEF="" importedDEF="A"/> <ROUTE fromNode="" fromField="" toNode="" toField=""/>
        <Transform><IS><connect nodeField="translation" protoField=""/></IS></Transform>)");
    const std::string written = ModelToText(*ModelFromText(file), ClassicMime);
    // Take must come before the second read: it empties the capture, so the check at the end sees
    // the warnings of that read alone.
    EXPECT_THAT(warnings.Take(), Contains(HasSubstr("neighter \"importedDEF\" nor")));

    EXPECT_THAT(written, testing::EndsWith("DEF I Inline {\n}\nTransform {\n}\n"));
    EXPECT_EQ(ModelToText(*ModelFromText(written), ClassicMime), written);
    EXPECT_THAT(warnings.Texts(), IsEmpty());
}

// The Box finds no geometry field in Group and is dropped, so its name must go too. If A stayed
// known, the later USE would succeed and the second warning would be missing.
TEST(XmlReader, ForgetsTheNameOfANodeThatFoundNoPlace)
{
    TCapturedWarnings warnings;
    const auto root = ModelFromText(XmlFile("<Group><Box DEF='A'/></Group> <Shape><Box USE='A'/></Shape>"));
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("containerField"), HasSubstr("\"A\" undefined")));
}

TEST(XmlReader, PlacesNodesThatHaveNoUsableDefaultContainer)
{
    TCapturedWarnings warnings;
    // The url holds a list of strings, hence the double quotes inside the single ones.
    const auto root = ModelFromText(XmlFile(R"(
        <Shape><Appearance><AcousticProperties/></Appearance></Shape>
        <RigidBodyCollection><CollisionCollection/></RigidBodyCollection>
        <ExternProtoDeclare name="Lost" url='"urn:lost"'/> <Group><ProtoInstance name="Lost"/></Group>)"));

    EXPECT_THAT(Outline(*root), HasSubstr("acousticProperties AcousticProperties { }"));
    EXPECT_THAT(Outline(*root), HasSubstr("collider CollisionCollection { }"));
    EXPECT_THAT(Outline(*root), HasSubstr("Group { children Lost { } }"));
}

// The parent decides: a Viewport goes to viewport in a LayoutLayer or LayoutGroup, but to children
// inside another Viewport.
TEST(XmlReader, PutsALayoutAndAViewportWhereTheirParentHasAPlaceForThem)
{
    TCapturedWarnings warnings;
    const auto root = ModelFromText(XmlFile(R"(<LayerSet><LayoutLayer><Layout/><Viewport/><Group/></LayoutLayer>
        </LayerSet> <LayoutGroup><Viewport><Viewport/></Viewport></LayoutGroup>)"));

    const std::string outline = Outline(*root);
    EXPECT_THAT(outline, HasSubstr("LayoutLayer { layout Layout {"));
    EXPECT_THAT(outline, HasSubstr("} viewport Viewport { clipBoundary [ 0, 1, 0, 1, ] } children Group { } } }"));
    EXPECT_THAT(outline,
                HasSubstr("LayoutGroup { viewport Viewport { clipBoundary [ 0, 1, 0, 1, ] children Viewport {"));
}

// Metadata goes to the metadata field of an ordinary node, but to value inside a MetadataSet,
// where several nodes can be held.
TEST(XmlReader, PutsMetadataWithoutContainerFieldWhereX3D4ExpectsIt)
{
    TCapturedWarnings warnings;
    const auto root = ModelFromText(XmlFile(R"(<Transform><MetadataSet name="s"><MetadataString name="a"/>
        <MetadataInteger name="b"/></MetadataSet></Transform> <Shape><MetadataFloat name="c"/></Shape>)"));

    EXPECT_THAT(warnings.Texts(), IsEmpty());
    EXPECT_EQ(Outline(*root), "Transform { metadata MetadataSet { name \"s\" value [ MetadataString { name \"a\" } "
                              "MetadataInteger { name \"b\" } ] } } Shape { metadata MetadataFloat { name \"c\" } }");
}

// USE of a group inside itself is refused as a cycle elsewhere in these tests, but the fields of a
// Script may refer to a node that is still being read, by <Group USE> or by a name in value.
TEST(XmlReader, ReadsAScriptThatRefersToItsParent)
{
    TCapturedWarnings warnings;
    const auto root = ModelFromText(XmlFile(R"(<Group DEF="G"><Script url='"a"'>
        <field accessType="initializeOnly" type="SFNode" name="one"><Group USE="G"/></field>
        <field accessType="inputOutput" type="SFNode" name="two" value="G"/>
        <field accessType="initializeOnly" type="MFNode" name="three"><Group USE="G"/><Group USE="G"/></field>
        <field accessType="inputOutput" type="MFNode" name="four" value="G"/>
        <![CDATA[b]]> <![CDATA[c]]></Script></Group>)"));

    TX3DNode& group = *root->FdChildren.Item(0);
    // The one use is the root's. The script refers to the group five times (one, two, twice in
    // three, four), and if those counted, the group and its script would keep each other alive.
    EXPECT_EQ(group.UseCount(), 1u);
    EXPECT_THAT(Outline(*root), HasSubstr("initializeOnly SFNode one USE G inputOutput SFNode two USE G "
                                          "initializeOnly MFNode three [ USE G USE G ] inputOutput MFNode four USE G"));
    EXPECT_THAT(warnings.Take(), IsEmpty());
    // The url attribute gives the first item, and the two CDATA sections join into a single second
    // one, "b" and "c" becoming "bc".
    EXPECT_THAT(group.Field("children").As<TMFNode>()->Item(0)->CDataField()->Items(), ElementsAre("a", "bc"));
}

// The value travels through two IS links: place of Outer to at of Inner, and from there to
// translation. The inner instance is connected inside a prototype body, before any value is known.
TEST(XmlReader, PassesValuesThroughNestedPrototypes)
{
    TCapturedWarnings warnings;
    const auto root = ModelFromText(XmlFile(R"(
        <ProtoDeclare name="Inner">
          <ProtoInterface><field accessType="inputOutput" type="SFVec3f" name="at"/></ProtoInterface>
          <ProtoBody><Transform><IS><connect nodeField="translation" protoField="at"/></IS></Transform></ProtoBody>
        </ProtoDeclare>
        <ProtoDeclare name="Outer">
          <ProtoInterface><field accessType="inputOutput" type="SFVec3f" name="place"/></ProtoInterface>
          <ProtoBody>
            <ProtoInstance name="Inner"><IS><connect nodeField="at" protoField="place"/></IS></ProtoInstance>
          </ProtoBody>
        </ProtoDeclare>
        <ProtoInstance name="Outer"><fieldValue name="place" value="1 2 3"/></ProtoInstance>)"));

    EXPECT_THAT(warnings.Texts(), IsEmpty());
    // Item 0 has a translation field, so the graph holds the Transform from the prototype bodies
    // in place of the instance.
    EXPECT_EQ(root->FdChildren.Item(0)->Field("translation").As<TSFVec3f>()->Value(), TVector3(1, 2, 3));
}

TEST(XmlReader, ReadsAndWritesTheDeepestNestingThatXmlAllows)
{
    std::string open, close;
    // Starts at 2 to leave room for the <X3D> and <Scene> around the groups. With a limit of 5,
    // the loop adds 3 groups and the innermost lies at level 5.
    for (int depth = 2; depth < MaxXMLDepth; ++depth) {
        open += "<Group>";
        close += "</Group>";
    }
    const std::string written = ModelToText(*ModelFromText(XmlFile(open + close)), XmlMime);
    EXPECT_EQ(ModelToText(*ModelFromText(written), XmlMime), written);
    // One more group in the middle goes a single level past the limit, which pins the limit from
    // both sides.
    EXPECT_ERROR(ModelFromText(XmlFile(open + "<Group/>" + close)), EXMLReadError, "nested too deeply");
}

} // namespace
} // namespace tarn
