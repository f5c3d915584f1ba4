#include "base/xml/XMLDocument.h"
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <map>
#include <vector>

// A converted model is read here as another X3D browser reads it: by the standard alone, with its defaults for what
// the file leaves out, and knowing only the nodes of the components that the file declares.

namespace tarn {
namespace {

using testing::ElementsAre;

using TLevels = std::map<std::string, int>;

/// The components that the profiles of these tests hold, as the standard gives them.
const std::map<std::string, TLevels> ProfileComponents = {
    {"Interchange",
     {{"Core", 1},
      {"EnvironmentalEffects", 1},
      {"Geometry3D", 2},
      {"Grouping", 1},
      {"Interpolation", 2},
      {"Lighting", 1},
      {"Navigation", 1},
      {"Networking", 1},
      {"Rendering", 3},
      {"Shape", 1},
      {"Texturing", 2},
      {"Time", 1}}},
    {"Immersive",
     {{"Core", 2},
      {"EnvironmentalEffects", 2},
      {"EnvironmentalSensor", 2},
      {"EventUtilities", 1},
      {"Geometry2D", 1},
      {"Geometry3D", 4},
      {"Grouping", 2},
      {"Interpolation", 2},
      {"KeyDeviceSensor", 2},
      {"Lighting", 2},
      {"Navigation", 2},
      {"Networking", 3},
      {"PointingDeviceSensor", 1},
      {"Rendering", 3},
      {"Scripting", 1},
      {"Shape", 2},
      {"Sound", 1},
      {"Text", 1},
      {"Texturing", 3},
      {"Time", 1}}},
};

/// The component and level of the nodes that these tests write.
const std::map<std::string, std::pair<std::string, int>> NodeComponents = {
    {"Disk2D", {"Geometry2D", 2}},  {"Inline", {"Networking", 2}}, {"NavigationInfo", {"Navigation", 1}},
    {"Script", {"Scripting", 1}},   {"Shape", {"Shape", 1}},       {"Sphere", {"Geometry3D", 1}},
    {"SpotLight", {"Lighting", 2}}, {"Text", {"Text", 1}},         {"Transform", {"Grouping", 1}},
    {"Box", {"Geometry3D", 1}},
};

/// The standard's defaults of the fields that these tests read.
const std::map<std::string, std::string> X3DDefaults = {
    {"SpotLight.beamWidth", "0.7854"},
    {"SpotLight.cutOffAngle", "1.5708"},
    {"NavigationInfo.type", "\"EXAMINE\" \"ANY\""},
    {"Inline.global", "false"},
    {"PositionDamper.tau", "0.3"},
    {"PositionDamper.order", "3"},
    {"PositionChaser.duration", "1"},
    {"TextureProjector.global", "true"},
    {"TextureProperties.minificationFilter", "FASTEST"},
    {"TextureProperties.magnificationFilter", "FASTEST"},
    {"HAnimMotion.enabled", "false"},
};

struct TConverted {
    std::string Text;
    TXMLDocument Document;

    TDOMElement Scene() const { return Document.DocumentElement().Child("Scene"); }
};

TConverted ConvertedToXml(const TTemporaryFolder& folder, const std::string& name, const std::string& model)
{
    const TRunResult result = RunShell("marlo3d '" + folder.Write(name, model) + "' --write --write-encoding xml");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    return {result.Output, ReadXMLFile(result.Output)};
}

void CollectElements(TDOMElement element, std::vector<TDOMElement>& elements)
{
    for (const TDOMElement child : element.ChildrenIterator()) {
        elements.push_back(child);
        CollectElements(child, elements);
    }
}

std::vector<TDOMElement> ElementsOf(const TConverted& converted)
{
    std::vector<TDOMElement> elements;
    CollectElements(converted.Scene(), elements);
    return elements;
}

/// The nodes that the file holds and a browser would not know, by the profile and components that it declares.
std::vector<std::string> UnknownToBrowser(const TConverted& converted)
{
    const TDOMElement x3d = converted.Document.DocumentElement();
    const auto profile = ProfileComponents.find(std::string(x3d.AttributeString("profile")));
    TLevels held = profile != ProfileComponents.end() ? profile->second : TLevels();
    for (const TDOMElement component : x3d.Child("head").ChildrenIterator("component")) {
        int& level = held[std::string(component.AttributeString("name"))];
        level = std::max(level, component.AttributeInteger("level"));
    }

    std::vector<std::string> unknown;
    for (const TDOMElement element : ElementsOf(converted)) {
        const auto node = NodeComponents.find(std::string(element.TagName()));
        if (node == NodeComponents.end())
            continue;
        const auto& [component, level] = node->second;
        if (held[component] < level)
            unknown.push_back(node->first);
    }
    return unknown;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

/// What the schema says against the file; empty when it accepts it. The schema knows versions up to 4.0.
std::string SchemaRefusal(const TTemporaryFolder& folder, std::string text)
{
    if (RunShell("command -v xmllint").ExitCode != 0)
        return {};
    if (const size_t version = text.find("version=\"4.1\""); version != std::string::npos)
        text.replace(version, 13, "version=\"4.0\"");
    const std::string path = folder.Write("checked.x3d", text);
    const TRunResult result =
        RunShell("xmllint --noout --schema '" + FixturePath("program/schema/x3d-4.0.xsd") + "' '" + path + "' 2>&1");
    return result.ExitCode == 0 ? std::string() : result.Output;
}

/// The value that a browser takes for the field of the first such node.
std::string FieldOfFirst(const TConverted& converted, const std::string& node, const std::string& field)
{
    for (const TDOMElement element : ElementsOf(converted))
        if (element.TagName() == node)
            return std::string(element.AttributeStringDef(field, X3DDefaults.at(node + "." + field)));
    ADD_FAILURE() << "no " << node;
    return {};
}

float NumberOfFirst(const TConverted& converted, const std::string& node, const std::string& field)
{
    return std::stof(FieldOfFirst(converted, node, field));
}

TEST(ConvertedForOtherBrowsers, DeclareTheComponentsOfEveryNodeWritten)
{
    const TTemporaryFolder folder;
    const std::pair<std::string, std::string> models[] = {
        {"text.wrl", "#VRML V2.0 utf8\n"
                     "Transform { children [ Shape { geometry Text { string \"A\" } }\n"
                     "  Script { url \"javascript: function initialize() {}\" field SFNode m DEF M Material {} } ] }"},
        {"text.x3dv", "#X3D V4.0 utf8\nShape { geometry Text { string \"A\" } }"},
        {"disk.x3dv", "#X3D V4.0 utf8\nPROFILE Interchange\nShape { geometry Sphere {} }\n"
                      "Shape { geometry Disk2D {} }"},
    };
    for (const auto& [name, model] : models) {
        const TConverted converted = ConvertedToXml(folder, name, model);
        EXPECT_THAT(UnknownToBrowser(converted), ElementsAre()) << name;
        EXPECT_EQ(SchemaRefusal(folder, converted.Text), "") << name;
    }
}

TEST(ConvertedForOtherBrowsers, MeanWhatTheVersionReadMeansByAFieldLeftOut)
{
    const TTemporaryFolder folder;
    const TConverted vrml = ConvertedToXml(
        folder, "lights.wrl", "#VRML V2.0 utf8\nNavigationInfo {}\nSpotLight {}\nInline { url \"a.wrl\" }");
    EXPECT_EQ(FieldOfFirst(vrml, "NavigationInfo", "type"), "\"WALK\" \"ANY\"");
    EXPECT_NEAR(NumberOfFirst(vrml, "SpotLight", "beamWidth"), 1.5708, 1e-4);
    EXPECT_NEAR(NumberOfFirst(vrml, "SpotLight", "cutOffAngle"), 0.7854, 1e-4);
    // Before X3D 4 the lights of an inlined file lit the world that inlines it.
    EXPECT_EQ(FieldOfFirst(vrml, "Inline", "global"), "true");

    const TConverted x3d =
        ConvertedToXml(folder, "lights.x3dv", "#X3D V4.0 utf8\nSpotLight { cutOffAngle 0.7853982 }\nSpotLight {}");
    EXPECT_NEAR(NumberOfFirst(x3d, "SpotLight", "cutOffAngle"), 0.7854, 1e-4);
    EXPECT_NEAR(NumberOfFirst(x3d, "SpotLight", "beamWidth"), 0.7854, 1e-4);
}

TEST(ConvertedForOtherBrowsers, WriteWhereTheProgramStartsOtherwiseThanTheStandard)
{
    const TTemporaryFolder folder;
    const TConverted x3d = ConvertedToXml(folder, "followers.x3dv",
                                          "#X3D V4.0 utf8\nPROFILE Full\n"
                                          "PositionDamper { tau 0 order 0 } PositionChaser { duration 0 }\n"
                                          "TextureProjector { global FALSE } HAnimMotion { enabled TRUE }\n"
                                          "Shape { appearance Appearance { texture ImageTexture { "
                                          "textureProperties TextureProperties { } } } geometry Box { } }");
    EXPECT_EQ(FieldOfFirst(x3d, "PositionDamper", "tau"), "0");
    EXPECT_EQ(FieldOfFirst(x3d, "PositionDamper", "order"), "0");
    EXPECT_EQ(FieldOfFirst(x3d, "PositionChaser", "duration"), "0");
    EXPECT_EQ(FieldOfFirst(x3d, "TextureProjector", "global"), "false");
    EXPECT_EQ(FieldOfFirst(x3d, "HAnimMotion", "enabled"), "true");
    // The program's own smoother filters, which it keeps for a file that leaves them out.
    EXPECT_EQ(FieldOfFirst(x3d, "TextureProperties", "minificationFilter"), "DEFAULT");
    EXPECT_EQ(FieldOfFirst(x3d, "TextureProperties", "magnificationFilter"), "DEFAULT");
    EXPECT_EQ(SchemaRefusal(folder, x3d.Text), "");

    // And where the file leaves them out, it means the standard's.
    const TConverted fresh =
        ConvertedToXml(folder, "fresh.x3dv", "#X3D V3.3 utf8\nPROFILE Full\nPositionDamper { } PositionChaser { }");
    EXPECT_EQ(FieldOfFirst(fresh, "PositionDamper", "tau"), "0.3");
    EXPECT_EQ(FieldOfFirst(fresh, "PositionDamper", "order"), "3");
    EXPECT_EQ(FieldOfFirst(fresh, "PositionChaser", "duration"), "1");
}

TEST(ConvertedForOtherBrowsers, ReadTheDeclarationsOfVrml97InAnX3DFile)
{
    const TTemporaryFolder folder;
    const std::pair<std::string, std::string> models[] = {
        {"script.x3dv", "#X3D V4.0 utf8\n"
                        "DEF S Script { eventIn SFBool go eventOut SFBool done\n"
                        "  exposedField SFInt32 count 2 field SFFloat size 1 }\n"
                        "Shape { geometry Box {} }"},
        {"script.x3d", "<X3D profile='Immersive' version='4.0'><Scene><Script DEF='S'>"
                       "<field accessType='eventIn' type='SFBool' name='go'/>"
                       "<field accessType='eventOut' type='SFBool' name='done'/>"
                       "<field accessType='exposedField' type='SFInt32' name='count' value='2'/>"
                       "<field accessType='field' type='SFFloat' name='size' value='1'/>"
                       "</Script><Shape><Box/></Shape></Scene></X3D>"},
    };
    for (const auto& [name, model] : models) {
        const TConverted converted = ConvertedToXml(folder, name, model);
        std::vector<std::string> declared;
        for (const TDOMElement element : ElementsOf(converted))
            if (element.TagName() == "field")
                declared.push_back(std::string(element.AttributeString("accessType")));
        EXPECT_THAT(declared, ElementsAre("inputOnly", "outputOnly", "inputOutput", "initializeOnly")) << name;
        EXPECT_EQ(ElementsOf(converted).back().TagName(), "Box") << name;
    }
}

TEST(ConvertedForOtherBrowsers, KeepTheReferencesOfAScriptToTheNodesAroundIt)
{
    const TTemporaryFolder folder;
    const std::string script = "<Script DEF='S'>"
                               "<field accessType='initializeOnly' type='MFNode' name='nodes'>"
                               "<Transform USE='T'/><Shape USE='Ball'/></field>"
                               "<field accessType='initializeOnly' type='SFNode' name='node'><Transform USE='T'/>"
                               "</field></Script>";
    const std::string xml = "<X3D profile='Immersive' version='4.0'><Scene><Transform DEF='T'>"
                            "<Shape DEF='Ball'><Sphere/></Shape>" +
                            script + "</Transform></Scene></X3D>";
    const std::string classic = "#X3D V4.0 utf8\nDEF T Transform { children [ DEF Ball Shape { geometry Sphere {} }\n"
                                "  DEF S Script { initializeOnly MFNode nodes [ USE T USE Ball ]\n"
                                "    initializeOnly SFNode node USE T } ] }\nShape { geometry Box {} }";
    for (const auto& [name, model] : {std::pair{"script.x3d", xml}, {"script.x3dv", classic}}) {
        const TConverted converted = ConvertedToXml(folder, name, model);
        std::vector<std::string> referred;
        for (const TDOMElement element : ElementsOf(converted))
            if (element.TagName() == "field")
                for (const TDOMElement node : element.ChildrenIterator())
                    referred.push_back(std::string(element.AttributeString("name")) + " " +
                                       std::string(node.AttributeString("USE")));
        EXPECT_THAT(referred, ElementsAre("nodes T", "nodes Ball", "node T")) << name;
    }
}

TEST(ConvertedForOtherBrowsers, HoldNoNodeWhereTheStandardAllowsNone)
{
    // The reader keeps each misplaced node with a warning; the writer leaves it out, unless it is written elsewhere.
    const TTemporaryFolder folder;
    const std::string model = "#X3D V4.0 utf8\nPROFILE Interchange\n"
                              "PROTO Look [] { Material {} }\n"
                              "Transform {\n"
                              "  metadata MetadataSet { name \"set\" value [\n"
                              "    MetadataString { name \"kept\" value \"yes\" }\n"
                              "    DEF Moved Transform { children Shape { geometry Box {} } }\n"
                              "    ImageTexture { url \"a.png\" }\n"
                              "  ] }\n"
                              "  children Shape { geometry Sphere {} }\n"
                              "}\n"
                              "USE Moved\n"
                              "TextureTransform { scale 2 2 }\n"
                              "FogCoordinate { depth [ 1 ] }\n"
                              "Look {}\n";
    for (const std::string options : {"", " --no-x3d-extensions"}) {
        const TRunResult result =
            RunShell("marlo3d '" + folder.Write("misplaced.x3dv", model) + "' --write --write-encoding xml" + options);
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_EQ(SchemaRefusal(folder, result.Output), "") << options;
        for (const std::string element :
             {"<MetadataString", "<Transform DEF=\"Moved\"", "<Sphere", "<Box", "<ProtoInstance name=\"Look\""})
            EXPECT_THAT(result.Output, testing::HasSubstr(element)) << options;
        for (const std::string element : {"<ImageTexture", "<TextureTransform", "<FogCoordinate", "USE=\"Moved\""})
            EXPECT_THAT(result.Output, testing::Not(testing::HasSubstr(element))) << options;
        // One warning for each node, the reader's, which names it and its place.
        for (const std::string node : {"Transform", "ImageTexture", "TextureTransform", "FogCoordinate"})
            EXPECT_EQ(Count(result.Errors, "\"" + node + "\""), 1) << node << options << "\n" << result.Errors;
    }
}

TEST(ConvertedForOtherBrowsers, LeaveOutTheRoutesOfANodeLeftOutWithIt)
{
    const TTemporaryFolder folder;
    const std::string model = "#X3D V4.0 utf8\nPROFILE Interchange\n"
                              "DEF Clock TimeSensor { loop TRUE }\n"
                              "DEF Tone Gizmo { frequency 440 }\n"
                              "DEF Held Transform {\n"
                              "  metadata MetadataSet { value DEF Misplaced Transform {\n"
                              "    children DEF Inner PositionInterpolator { key [ 0 1 ] keyValue [ 0 0 0 1 1 1 ] }\n"
                              "  } }\n"
                              "}\n"
                              "ROUTE Clock.fraction_changed TO Tone.set_fraction\n"
                              "ROUTE Clock.fraction_changed TO Inner.set_fraction\n"
                              "ROUTE Inner.value_changed TO Misplaced.set_translation\n"
                              "ROUTE Clock.fraction_changed TO Held.set_nothing\n";
    const TRunResult result =
        RunShell("marlo3d '" + folder.Write("routes.x3dv", model) + "' --write --write-encoding xml");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(SchemaRefusal(folder, result.Output), "");
    EXPECT_THAT(result.Output, testing::Not(testing::HasSubstr("<ROUTE")));
    // The nodes left out say that their routes go with them; the route that is lost for another reason is named.
    EXPECT_EQ(Count(result.Errors, "Cannot save X3D route"), 1) << result.Errors;
    EXPECT_THAT(result.Errors, testing::HasSubstr("Cannot save X3D route from \"Clock.fraction_changed\" to "
                                                  "\"Held.set_nothing\": destination node not assigned"));
}

/// Little-endian, as 3DS files are.
template <class T>
std::string Bytes(std::initializer_list<T> values)
{
    std::string bytes;
    for (const T value : values)
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    return bytes;
}

std::string Chunk3ds(uint16_t id, const std::string& content)
{
    return Bytes<uint16_t>({id}) + Bytes<uint32_t>({static_cast<uint32_t>(content.size() + 6)}) + content;
}

TEST(ConvertedForOtherBrowsers, KeepA3dsAmbientColourBrighterThanItsDiffuseWithinX3D)
{
    const auto colour = [](uint16_t id, const std::string& rgb) { return Chunk3ds(id, Chunk3ds(0x0011, rgb)); };
    const std::string material =
        Chunk3ds(0xAFFF, Chunk3ds(0xA000, std::string("dim\0", 4)) + colour(0xA010, "\x99\x99\x99") +
                             colour(0xA020, std::string("\x66\x00\x05", 3)));
    const std::string faces =
        Bytes<uint16_t>({1, 0, 1, 2, 7}) + Chunk3ds(0x4130, std::string("dim\0", 4) + Bytes<uint16_t>({1, 0}));
    const std::string mesh =
        Chunk3ds(0x4110, Bytes<uint16_t>({3}) + Bytes<float>({0, 0, 0, 1, 0, 0, 0, 1, 0})) + Chunk3ds(0x4120, faces);
    const std::string object = Chunk3ds(0x4000, std::string("tri\0", 4) + Chunk3ds(0x4100, mesh));
    const TTemporaryFolder folder;
    const TRunResult result = RunShell("marlo3d --write --write-encoding xml " +
                                       folder.Write("dim.3ds", Chunk3ds(0x4D4D, Chunk3ds(0x3D3D, material + object))));
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(SchemaRefusal(folder, result.Output), "");
    EXPECT_THAT(result.Output, testing::HasSubstr("ambientIntensity=\"1\""));
    EXPECT_THAT(result.Errors, testing::HasSubstr("The ambient colour of the material \"dim\" is"));
}

} // namespace
} // namespace tarn
