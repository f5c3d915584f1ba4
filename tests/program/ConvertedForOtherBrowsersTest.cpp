/*
 * Runs the marlo3d program as a separate process on small models written to a temporary folder,
 * and judges what it prints: the converted text, the warnings and, in one test, the picture it
 * draws. Most tests go through ConvertedToXml, which parses the printed XML; ElementsOf then lays
 * the scene out as a flat list in the order of the file, and the field readers search that list.
 * Where an attribute is missing, the readers of defaults take the value from X3DDefaults, so a
 * test sees the same whether the program left a default out or wrote it. SchemaRefusal checks the
 * same text against the X3D schema. The helpers share no state beyond the folder, where files are
 * told apart by name alone.
 */
#include "base/xml/XMLDocument.h"
#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

// A converted model is read here as another X3D browser reads it: by the standard alone, with its defaults for what
// the file leaves out, and knowing only the nodes of the components that the file declares.

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// The standard's defaults of the fields that these tests read.
const std::map<std::string, std::string> X3DDefaults = {
    {"SpotLight.beamWidth", "0.7854"},
    {"SpotLight.cutOffAngle", "1.5708"},
    {"NavigationInfo.type", "\"EXAMINE\" \"ANY\""},
    {"Inline.global", "false"},
    {"PositionDamper.tau", "0.3"},
    {"PositionDamper.order", "3"},
    {"PositionChaser.duration", "1"},
    {"ColorDamper.tau", "0.3"},
    {"ColorDamper.order", "3"},
    {"TextureProjector.global", "true"},
    {"TextureProperties.minificationFilter", "FASTEST"},
    {"TextureProperties.magnificationFilter", "FASTEST"},
    {"HAnimMotion.enabled", "false"},
    {"ElevationGrid.xDimension", "2"},
    {"ElevationGrid.zDimension", "2"},
    {"ElevationGrid.height", "0 0 0 0"},
    {"HAnimHumanoid.version", "2.0"},
    {"HAnimHumanoid.jointBindingPositions", "0 0 0"},
    {"EspduTransform.applicationID", "0"},
    {"RigidBody.finiteRotationAxis", "0 1 0"},
    {"Material.diffuseColor", "0.8 0.8 0.8"},
    {"Material.transparency", "0"},
    {"Material.shininess", "0.2"},
};

// One conversion: the XML as printed, the same parsed, and the messages of the run. It is filled
// by braces in the order of the members, so a new member belongs at the end; a test that gives
// only the first two leaves Errors empty.
struct TConverted {
    std::string Text;
    TXMLDocument Document;
    std::string Errors;

    // The head is a sibling of the Scene and so not part of what ElementsOf lists; the tests of
    // components and units reach for it from the document element.
    TDOMElement Scene() const { return Document.DocumentElement().Child("Scene"); }
};

// Writes the model under the name, converts it and parses what comes back. The name has to end as
// the encoding of the model asks: .wrl, .x3dv or .x3d. A failed run is recorded with its messages
// by EXPECT, which does not stop, so the output is parsed all the same.
TConverted ConvertedToXml(const TTemporaryFolder& folder, const std::string& name, const std::string& model)
{
    // The quotes keep a path with spaces together as one argument of the shell; the path itself
    // must hold no single quote.
    const TRunResult result = RunShell("marlo3d '" + folder.Write(name, model) + "' --write --write-encoding xml");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    return {result.Output, ReadXMLFile(result.Output), result.Errors};
}

// Adds everything below the element, but not the element itself, each parent before its children.
// From a Transform that holds a Shape with a Box, a call on the Scene gives Transform, Shape, Box.
void CollectElements(TDOMElement element, std::vector<TDOMElement>& elements)
{
    for (const TDOMElement child : element.ChildrenIterator()) {
        // Added before the descent: the tests rely on the list having the order in which the tags
        // open in the file.
        elements.push_back(child);
        CollectElements(child, elements);
    }
}

// The list is built anew at each call. Its last entry is the element that opens last, which is the
// innermost one: for a file that ends in a Shape with a Box, back() is the Box and not the Shape.
// Tests use this to see that the reader came through to the end of the model.
std::vector<TDOMElement> ElementsOf(const TConverted& converted)
{
    std::vector<TDOMElement> elements;
    CollectElements(converted.Scene(), elements);
    return elements;
}

/// The components that the head of the file declares, with their levels, in its order.
std::vector<std::pair<std::string, int>> DeclaredComponents(const TConverted& converted)
{
    std::vector<std::pair<std::string, int>> components;
    // The order is kept because the test compares the whole list, levels included.
    for (const TDOMElement component : converted.Document.DocumentElement().Child("head").ChildrenIterator("component"))
        components.emplace_back(component.AttributeString("name"), component.AttributeInteger("level"));
    return components;
}

// Counts the places that do not overlap, as the search goes on behind each match: "aa" is found
// twice in "aaaa". The part must not be empty, or the search would stay where it is and never end.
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
    // Where xmllint is not installed the schema is not asked, and the empty answer counts as
    // acceptance.
    if (RunShell("command -v xmllint").ExitCode != 0)
        return {};
    // The text is a copy, so the caller's keeps its version. The 13 characters are those of
    // version="4.1" with its quotes. The XML declaration's own version="1.0" does not match, and a
    // file of another version goes to the schema unchanged.
    if (const size_t version = text.find("version=\"4.1\""); version != std::string::npos)
        text.replace(version, 13, "version=\"4.0\"");
    // Every check writes to this one name, so no model of a test should be called checked.x3d.
    const std::string path = folder.Write("checked.x3d", text);
    // xmllint writes its findings to the error stream; they are led into the output so that a
    // failing test can show them.
    const TRunResult result =
        RunShell("xmllint --noout --schema '" + FixturePath("program/schema/x3d-4.0.xsd") + "' '" + path + "' 2>&1");
    // The exit code decides and not the output, because xmllint also prints a line for a file that
    // validates.
    return result.ExitCode == 0 ? std::string() : result.Output;
}

/// The value that a browser takes for the field of the first such node.
std::string FieldOfFirst(const TConverted& converted, const std::string& node, const std::string& field)
{
    // The default is looked up even when the attribute is there, so each node and field asked for
    // needs its entry in X3DDefaults; at() throws for one that is missing. For a SpotLight without
    // beamWidth the key "SpotLight.beamWidth" gives "0.7854".
    for (const TDOMElement element : ElementsOf(converted))
        if (element.TagName() == node)
            return std::string(element.AttributeStringDef(field, X3DDefaults.at(node + "." + field)));
    // The failure is recorded and the test goes on with an empty string.
    ADD_FAILURE() << "no " << node;
    return {};
}

/// The numbers that a browser takes for the field of each such node, in the order of the file.
std::vector<std::vector<double>> NumbersOfAll(const TConverted& converted, const std::string& node,
                                              const std::string& field)
{
    // One row for each node of that name, so the number of rows is checked along with the values.
    // No such node gives no rows, and no failure by itself.
    std::vector<std::vector<double>> all;
    for (const TDOMElement element : ElementsOf(converted)) {
        if (element.TagName() == node) {
            // The default steps in only for a missing attribute. An attribute that is there but
            // empty gives an empty row, which is how a test tells height="" from a height left
            // out, read as four zeros.
            std::istringstream text(std::string(element.AttributeStringDef(field, X3DDefaults.at(node + "." + field))));
            // The reading ends at the first thing that is not a number, a comma included; "0 1 0"
            // gives three values.
            all.emplace_back(std::istream_iterator<double>(text), std::istream_iterator<double>());
        }
    }
    return all;
}

// Takes the number at the start of the text. If the node is missing, the text is empty and stof
// throws, which ends the test.
float NumberOfFirst(const TConverted& converted, const std::string& node, const std::string& field)
{
    return std::stof(FieldOfFirst(converted, node, field));
}

// Searches below the parent, depth first, and returns the first match in the order of the file;
// the parent itself is not compared.
std::optional<TDOMElement> FindElement(TDOMElement parent, std::string_view tagName)
{
    for (const TDOMElement child : parent.ChildrenIterator()) {
        if (child.TagName() == tagName)
            return child;
        // The child's whole subtree comes before its next sibling, or a later but shallower
        // element could win over an earlier one.
        if (auto found = FindElement(child, tagName))
            return found;
    }
    return std::nullopt;
}

/// The diffuse colour and the transparency that a browser takes for the material of the shape of that name, and
/// whether the shape holds it by USE.
std::tuple<std::string, std::string, bool> MaterialOfShape(const TConverted& converted, std::string_view shape)
{
    for (const TDOMElement element : ElementsOf(converted)) {
        // Shapes are found by their DEF name, so every shape that a test asks for needs one of its
        // own.
        if (element.TagName() != "Shape" || element.AttributeStringDef("DEF") != shape)
            continue;
        std::optional<TDOMElement> material = FindElement(element, "Material");
        // Leaves the loop for the failure below, the same as when no shape has the name.
        if (!material)
            break;
        // Read before the material is replaced by its definition: the last value of the result
        // tells how this shape holds it.
        const std::string_view use = material->AttributeStringDef("USE");
        // An element with USE carries no fields of its own. Without the step to its definition, a
        // used material would read as the defaults 0.8 0.8 0.8 and 0, whatever the definition
        // says.
        for (const TDOMElement defined : ElementsOf(converted))
            if (!use.empty() && defined.AttributeStringDef("DEF") == use)
                material = defined;
        // Holds the material by reference and so reads the definition where the shape had only a
        // USE.
        const auto field = [&](const std::string& name) {
            return std::string(material->AttributeStringDef(name, X3DDefaults.at("Material." + name)));
        };
        return {field("diffuseColor"), field("transparency"), !use.empty()};
    }
    ADD_FAILURE() << "no material of " << shape;
    return {};
}

/// A picture of one colour, with that many components.
void WriteImage(const TTemporaryFolder& folder, const std::string& name, int components)
{
    // Each helper that creates or loads an image registers the formats itself, so a test can run
    // alone or in any order.
    RegisterImages();
    const auto image = CreateImage(ByteImageClass(components), 2, 2);
    // The three channels differ from each other and from the red 1 0 0 that the models use.
    // Multiplied by that red the colour would be 40 0 0, so a texture that is wrongly mixed with
    // the material is plain to see. The alpha of 128 counts only where the picture has a channel
    // for it.
    image->Clear(TVector4Byte{40, 120, 200, 128});
    SaveImage(*image, folder.Path(name));
}

// Compares the head of the output with what the nodes need beyond the profile: too few components
// fail a strict browser, and too many fail the comparison here.
TEST(ConvertedForOtherBrowsers, DeclareTheComponentsOfEveryNodeWritten)
{
    // By the standard, the Immersive profile holds Transform, Shape, Material, Text and Script, and Interchange all but
    // the last two; Disk2D is of level 2 of Geometry2D, which neither holds. A file of VRML 97 is written as
    // Immersive, one that names no profile as Interchange.
    const TTemporaryFolder folder;
    const struct {
        std::string Name;
        std::string Model;
        std::string Profile;
        // An empty list means that the head must hold no component at all.
        std::vector<std::pair<std::string, int>> Components;
    } cases[] = {
        {"text.wrl",
         "#VRML V2.0 utf8\n"
         "Transform { children [ Shape { geometry Text { string \"A\" } }\n"
         "  Script { url \"javascript: function initialize() {}\" field SFNode m DEF M Material {} } ] }",
         "Immersive",
         {}},
        {"text.x3dv", "#X3D V4.0 utf8\nShape { geometry Text { string \"A\" } }", "Interchange", {{"Text", 1}}},
        {"disk.x3dv",
         "#X3D V4.0 utf8\nPROFILE Interchange\nShape { geometry Sphere {} }\nShape { geometry Disk2D {} }",
         "Interchange",
         {{"Geometry2D", 2}}},
    };
    // The names are bound in the order of the members of the struct, so the two have to change
    // together.
    for (const auto& [name, model, profile, components] : cases) {
        const TConverted converted = ConvertedToXml(folder, name, model);
        EXPECT_EQ(converted.Document.DocumentElement().AttributeString("profile"), profile) << name;
        // Whole lists are compared: a missing component, one too many, a wrong level or another
        // order all fail. For the disk only Geometry2D at level 2 is expected, as the sphere is
        // within the profile.
        EXPECT_EQ(DeclaredComponents(converted), components) << name;
        EXPECT_EQ(SchemaRefusal(folder, converted.Text), "") << name;
    }
}

// A field left out means the default of the version that is read, while the reader of the output
// takes that of X3D 4. Where the two differ, the converter has to write the value.
TEST(ConvertedForOtherBrowsers, MeanWhatTheVersionReadMeansByAFieldLeftOut)
{
    const TTemporaryFolder folder;
    // No a.wrl is written to the folder; the test needs only the Inline node and its fields, and
    // the run must still end well.
    const TConverted vrml = ConvertedToXml(
        folder, "lights.wrl", "#VRML V2.0 utf8\nNavigationInfo {}\nSpotLight {}\nInline { url \"a.wrl\" }");
    EXPECT_EQ(FieldOfFirst(vrml, "NavigationInfo", "type"), "\"WALK\" \"ANY\"");
    // The two angles of VRML 97 are those of X3D the other way round: 1.5708 and 0.7854 here,
    // 0.7854 and 1.5708 in X3DDefaults. Left out, the light would change its shape.
    EXPECT_NEAR(NumberOfFirst(vrml, "SpotLight", "beamWidth"), 1.5708, 1e-4);
    EXPECT_NEAR(NumberOfFirst(vrml, "SpotLight", "cutOffAngle"), 0.7854, 1e-4);
    // Before X3D 4 the lights of an inlined file lit the world that inlines it.
    EXPECT_EQ(FieldOfFirst(vrml, "Inline", "global"), "true");

    // VRML 97 had no followers: its files mean by them what every X3D file does.
    const TConverted followers =
        ConvertedToXml(folder, "followers.wrl", "#VRML V2.0 utf8\nColorDamper {}\nPositionChaser {}");
    // These are also the values in X3DDefaults, so it does not matter whether the attributes are
    // written.
    EXPECT_EQ(FieldOfFirst(followers, "ColorDamper", "tau"), "0.3");
    EXPECT_EQ(FieldOfFirst(followers, "ColorDamper", "order"), "3");
    EXPECT_EQ(FieldOfFirst(followers, "PositionChaser", "duration"), "1");

    // The angle given to the first light is VRML 97's default. A writer that left it out for that
    // reason would make another browser read 1.5708. The second light is there beside it with
    // nothing set; the checks read the first alone.
    const TConverted x3d =
        ConvertedToXml(folder, "lights.x3dv", "#X3D V4.0 utf8\nSpotLight { cutOffAngle 0.7853982 }\nSpotLight {}");
    EXPECT_NEAR(NumberOfFirst(x3d, "SpotLight", "cutOffAngle"), 0.7854, 1e-4);
    EXPECT_NEAR(NumberOfFirst(x3d, "SpotLight", "beamWidth"), 0.7854, 1e-4);
}

// Covers fields whose starting value in the program is not the standard's: a value must not be
// dropped merely because the program itself would start with it.
TEST(ConvertedForOtherBrowsers, WriteWhereTheProgramStartsOtherwiseThanTheStandard)
{
    const TTemporaryFolder folder;
    // Each value set here differs from the one in X3DDefaults, such as tau 0 against 0.3 and order
    // 0 against 3, so it can come back only if it was written. The TextureProperties alone are
    // left empty.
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
    // Here nothing may be written that says otherwise: a tau or order of 0 in the output would
    // show that the program's own start had been taken for the file's meaning.
    EXPECT_EQ(FieldOfFirst(fresh, "PositionDamper", "tau"), "0.3");
    EXPECT_EQ(FieldOfFirst(fresh, "PositionDamper", "order"), "3");
    EXPECT_EQ(FieldOfFirst(fresh, "PositionChaser", "duration"), "1");
}

/// The model converted to XML, and to the classic encoding and from that to XML.
std::vector<TConverted> ConvertedBothWays(const TTemporaryFolder& folder, const std::string& name,
                                          const std::string& model)
{
    // The program runs three times: from the model to classic, from the model to XML, and from the
    // classic text to XML. A value lost by the classic writer or not read back by its reader shows
    // in the second result.
    const TRunResult classic = RunShell("marlo3d '" + folder.Write(name, model) + "' --write --write-encoding classic");
    EXPECT_EQ(classic.ExitCode, 0) << classic.Errors;
    std::vector<TConverted> converted;
    converted.push_back(ConvertedToXml(folder, name, model));
    // The second model always goes by the name classic.x3dv, so the name given should be another.
    converted.push_back(ConvertedToXml(folder, "classic.x3dv", classic.Output));
    return converted;
}

// Pairs each node left empty with one that gives a value unlike the standard's default. The first
// must be read as the default and the second must be written out, in both encodings.
TEST(ConvertedForOtherBrowsers, WriteWhatTheStandardsDefaultsWouldChange)
{
    using TNumbers = std::vector<double>;
    const TTemporaryFolder folder;
    // Each node left at its defaults, and then given the value that the program once took for its default.
    const std::string x3d = "#X3D V4.0 utf8\nPROFILE Full\n"
                            "Shape { geometry ElevationGrid { } }\n"
                            "HAnimHumanoid { } HAnimHumanoid { jointBindingPositions [ ] }\n"
                            "EspduTransform { } EspduTransform { applicationID 1 }\n"
                            "RigidBodyCollection { bodies [ RigidBody { } RigidBody { finiteRotationAxis 0 0 0 } ] }\n"
                            "Shape { appearance Appearance { texture ImageTexture { textureProperties\n"
                            "  TextureProperties { minificationFilter \"FASTEST\" } } } geometry Box { } }";
    // The checks are the same for both results, the direct one first and then the one by way of
    // the classic encoding.
    for (const TConverted& converted : ConvertedBothWays(folder, "defaults.x3dv", x3d)) {
        // The program draws a grid without dimensions empty, as the standard's node table has it.
        EXPECT_THAT(NumbersOfAll(converted, "ElevationGrid", "xDimension"), ElementsAre(TNumbers{0}));
        // One grid with an empty list: the attribute has to be there and empty, since a height
        // left out would be read as four zeros.
        EXPECT_THAT(NumbersOfAll(converted, "ElevationGrid", "height"), ElementsAre(TNumbers{}));
        EXPECT_EQ(FieldOfFirst(converted, "HAnimHumanoid", "version"), "2.0");
        // The first humanoid leaves the field out and gets 0 0 0; the second gives an empty list,
        // which must be written as such to stay empty.
        EXPECT_THAT(NumbersOfAll(converted, "HAnimHumanoid", "jointBindingPositions"),
                    ElementsAre(TNumbers{0, 0, 0}, TNumbers{}));
        EXPECT_THAT(NumbersOfAll(converted, "EspduTransform", "applicationID"), ElementsAre(TNumbers{0}, TNumbers{1}));
        // The axis 0 0 0 is the one that has to be written, as a body without the attribute turns
        // about 0 1 0.
        EXPECT_THAT(NumbersOfAll(converted, "RigidBody", "finiteRotationAxis"),
                    ElementsAre(TNumbers{0, 1, 0}, TNumbers{0, 0, 0}));
        // The standard's quickest filter, which the program would read as its own if it were left out.
        for (const TDOMElement element : ElementsOf(converted)) {
            if (element.TagName() == "TextureProperties") {
                // Reads the attribute itself, without a default. FieldOfFirst would answer FASTEST
                // for a missing attribute too and so prove nothing.
                EXPECT_EQ(element.TryAttributeString("minificationFilter"), "FASTEST");
            }
        }
        EXPECT_EQ(SchemaRefusal(folder, converted.Text), "");
    }

    // The second grid holds exactly what X3DDefaults gives for one left empty, so its fields may
    // be written or not; the first must carry its zeros and its empty height.
    const std::string vrml = "#VRML V2.0 utf8\nShape { geometry ElevationGrid { } }\n"
                             "Shape { geometry ElevationGrid { xDimension 2 zDimension 2 height [ 0 0 0 0 ] } }";
    for (const TConverted& converted : ConvertedBothWays(folder, "grids.wrl", vrml)) {
        EXPECT_THAT(NumbersOfAll(converted, "ElevationGrid", "xDimension"), ElementsAre(TNumbers{0}, TNumbers{2}));
        EXPECT_THAT(NumbersOfAll(converted, "ElevationGrid", "zDimension"), ElementsAre(TNumbers{0}, TNumbers{2}));
        EXPECT_THAT(NumbersOfAll(converted, "ElevationGrid", "height"), ElementsAre(TNumbers{}, TNumbers{0, 0, 0, 0}));
        EXPECT_EQ(SchemaRefusal(folder, converted.Text), "");
    }
}

/// A 4 by 4 picture of one block compressed for the GPU, in the code that `fourCC` names.
void WriteBlocks(const TTemporaryFolder& folder, const std::string& name, std::string_view fourCC, int blockSize)
{
    // Four bytes of signature, then a header of 124 bytes that the steps below must fill to the
    // byte: 28 for the first seven numbers, 44 reserved, 32 for the pixel format and 20 for the
    // rest. The block comes straight after.
    std::string file = "DDS ";
    // Appends the number as four bytes, the lowest first: 0x81007 becomes 07 10 08 00.
    const auto add = [&](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            file += char(value >> shift & 0xFF);
    };
    // Size, flags (caps, height, width, pixel format, linear size), height, width, linear size, depth, mipmaps.
    for (const uint32_t value : {124u, 0x81007u, 4u, 4u, uint32_t(blockSize), 0u, 0u})
        add(value);
    for (int reserved = 0; reserved < 11; ++reserved)
        add(0);
    add(32);  // The pixel format's size
    add(0x4); // and flags: a code
    // The code must have exactly four characters, or all that follows is shifted; that is why "ATC
    // " ends in a space.
    file += fourCC;
    // The bit count and the four channel masks, all unused when the format is named by a code.
    for (int mask = 0; mask < 5; ++mask)
        add(0);
    add(0x1000); // A texture
    for (int caps = 0; caps < 4; ++caps)
        add(0);
    // A picture of 4 by 4 is one block, so the block size is the size of all the data. Its content
    // does not matter, as the tests look at the written material and not at the picture.
    file += std::string(size_t(blockSize), char(0x55));
    folder.Write(name, file);
}

// In VRML 97 a texture of colour replaces the diffuse colour, and in X3D 4 it is multiplied by it.
// The converter keeps the look by writing white, and by writing no transparency where the texture
// brings its own alpha.
TEST(ConvertedForOtherBrowsers, ShowTheTexturesOfAnOlderModelAsItDid)
{
    const TTemporaryFolder folder;
    WriteImage(folder, "rgb.png", 3);
    WriteImage(folder, "gray.png", 1);
    WriteImage(folder, "rgba.png", 4);
    // Exists but cannot be decoded, while missing.png, which the models also name, is never
    // written. The two are the ways in which a url can fail.
    folder.Write("bad.png", "not a picture");
    // The first code has no alpha and the second has; the blocks take 8 and 16 bytes.
    WriteBlocks(folder, "blocks.dds", "ATC ", 8);
    WriteBlocks(folder, "blocks-alpha.dds", "DXT5", 16);

    // A texture of colour takes the place of the diffuse colour in VRML 97, one with alpha that of the transparency.
    const struct {
        // The last two are what the written Material must read as, starting from diffuse 1 0 0 and
        // transparency 0.5. For Rgba the first url fails and the second has colour and alpha, so 1
        // 0 0 becomes 1 1 1 and 0.5 becomes 0. GrayAlpha has two components, 0x80 and 0xFF, so
        // only the transparency changes. Where no picture can be read, both values stay.
        std::string Shape, Texture, Diffuse, Transparency;
    } cases[] = {
        {"Rgb", "ImageTexture { url \"rgb.png\" }", "1 1 1", "0.5"},
        {"Gray", "ImageTexture { url \"gray.png\" }", "1 0 0", "0.5"},
        {"Rgba", "ImageTexture { url [ \"missing.png\" \"rgba.png\" ] }", "1 1 1", "0"},
        {"GrayAlpha", "PixelTexture { image 1 1 2 0x80FF }", "1 0 0", "0"},
        {"Pixels", "PixelTexture { image 1 1 3 0xFF8000 }", "1 1 1", "0.5"},
        {"Unread", "ImageTexture { url [ \"missing.png\" \"bad.png\" ] }", "1 0 0", "0.5"},
        {"Multi", "MultiTexture { texture ImageTexture { url \"rgb.png\" } }", "1 0 0", "0.5"},
        {"Blocks", "ImageTexture { url \"blocks.dds\" }", "1 1 1", "0.5"},
        {"BlocksWithAlpha", "ImageTexture { url \"blocks-alpha.dds\" }", "1 1 1", "0"},
    };
    // All shapes go into one scene, and the DEF of each is what MaterialOfShape finds it by.
    std::string shapes;
    for (const auto& one : cases)
        shapes += "DEF " + one.Shape + " Shape { appearance Appearance { material Material { diffuseColor 1 0 0 " +
                  "transparency 0.5 } texture " + one.Texture + " } geometry Box {} }\n";

    const TConverted vrml = ConvertedToXml(folder, "textured.wrl", "#VRML V2.0 utf8\n" + shapes);
    // The false says that each shape still defines its own material and none became a USE of
    // another's.
    for (const auto& one : cases)
        EXPECT_EQ(MaterialOfShape(vrml, one.Shape), std::tuple(one.Diffuse, one.Transparency, false)) << one.Shape;
    EXPECT_EQ(SchemaRefusal(folder, vrml.Text), "");

    // X3D 4 multiplies, as does the X3D 4 written; X3D 3 is written as X3D 3.
    for (const std::string version : {"4.0", "3.3"}) {
        // The same shapes under an X3D header: the expected values are those of the model, so a
        // white material here would show the rule of VRML 97 applied where it does not belong.
        const TConverted x3d =
            ConvertedToXml(folder, "textured.x3dv", "#X3D V" + version + " utf8\nPROFILE Full\n" + shapes);
        for (const auto& one : cases)
            EXPECT_EQ(MaterialOfShape(x3d, one.Shape), std::tuple("1 0 0", "0.5", false)) << version << one.Shape;
    }
}

// Both sides have a colour and a transparency of their own, and the texture lies over both, so the
// back has to change in the same way as the front.
TEST(ConvertedForOtherBrowsers, ShowTheTexturesOnATwoSidedMaterialOfAnOlderModelAsItDid)
{
    const TTemporaryFolder folder;
    WriteImage(folder, "rgb.png", 3);
    WriteImage(folder, "rgba.png", 4);
    // The back transparency differs from the front one, so that a mix-up of the two sides would
    // show.
    const std::string material = "TwoSidedMaterial { diffuseColor 1 0 0 backDiffuseColor 0 1 0 transparency 0.5 "
                                 "backTransparency 0.25 separateBackColor TRUE }";
    const TConverted converted = ConvertedToXml(folder, "two-sided.wrl",
                                                "#VRML V2.0 utf8\n"
                                                "Shape { appearance Appearance { material " +
                                                    material +
                                                    " texture ImageTexture { url \"rgb.png\" } } "
                                                    "geometry Box {} }\n"
                                                    "Shape { appearance Appearance { material " +
                                                    material +
                                                    " texture ImageTexture { url \"rgba.png\" } } "
                                                    "geometry Box {} }\n");

    std::vector<std::tuple<std::string, std::string, std::string, std::string>> written;
    // The defaults are given here directly, since X3DDefaults has no entries for TwoSidedMaterial.
    for (const TDOMElement element : ElementsOf(converted))
        if (element.TagName() == "TwoSidedMaterial")
            written.emplace_back(element.AttributeStringDef("diffuseColor", "0.8 0.8 0.8"),
                                 element.AttributeStringDef("backDiffuseColor", "0.8 0.8 0.8"),
                                 element.AttributeStringDef("transparency", "0"),
                                 element.AttributeStringDef("backTransparency", "0"));
    // Under the picture with three components both colours turn white and the transparencies 0.5
    // and 0.25 stay; under the one with alpha both transparencies become 0.
    EXPECT_THAT(written,
                ElementsAre(std::tuple("1 1 1", "1 1 1", "0.5", "0.25"), std::tuple("1 1 1", "1 1 1", "0", "0")));
}

// M is held by a shape that needs it white and by one that needs it red, so one material can no
// longer serve both. N is held by two shapes that need the same change.
TEST(ConvertedForOtherBrowsers, GiveATexturedShapeItsOwnMaterialWhereOthersShareIt)
{
    const TTemporaryFolder folder;
    WriteImage(folder, "rgb.png", 3);
    const TConverted converted =
        ConvertedToXml(folder, "shared.wrl",
                       "#VRML V2.0 utf8\n"
                       "DEF Textured Shape { appearance Appearance { material DEF M Material { diffuseColor 1 0 0 "
                       "shininess 0.7 } texture ImageTexture { url \"rgb.png\" } } geometry Box {} }\n"
                       "DEF Plain Shape { appearance Appearance { material USE M } geometry Sphere {} }\n"
                       "DEF Both Shape { appearance Appearance { material DEF N Material { diffuseColor 0 1 0 } "
                       "texture ImageTexture { url \"rgb.png\" } } geometry Box {} }\n"
                       "DEF Also Shape { appearance Appearance { material USE N "
                       "texture PixelTexture { image 1 1 3 0xFF8000 } } geometry Cone {} }\n"
                       "DEF C ColorInterpolator { key [ 0 1 ] keyValue [ 1 0 0, 0 0 1 ] }\n"
                       "ROUTE C.value_changed TO M.set_diffuseColor\n");

    // The shape without a texture keeps the material that the route changes, written where it comes first now; the
    // other has a copy.
    EXPECT_EQ(MaterialOfShape(converted, "Textured"), std::tuple("1 1 1", "0", false));
    // The first Material of the file is the copy that the textured shape received. It keeps the
    // fields that the texture has no say in: 0.7 must be written, as the default is 0.2.
    EXPECT_NEAR(NumberOfFirst(converted, "Material", "shininess"), 0.7, 1e-6);
    // The false matters here: the model had USE M, and the definition of M now stands in this
    // shape.
    EXPECT_EQ(MaterialOfShape(converted, "Plain"), std::tuple("1 0 0", "0", false));
    const TDOMElement route = converted.Scene().Child("ROUTE");
    // The name M must stay with the material that shows its own colour, or the route would drive
    // the copy.
    EXPECT_EQ(route.AttributeString("toNode"), "M");
    EXPECT_THAT(converted.Errors, HasSubstr("Material(M) is shared by textured shapes and others"));

    // Shared by textured shapes alone, it stays shared.
    EXPECT_EQ(MaterialOfShape(converted, "Both"), std::tuple("1 1 1", "0", false));
    // The true tells that the shape still uses N. The white comes from the definition in the shape
    // before it, which MaterialOfShape looks up.
    EXPECT_EQ(MaterialOfShape(converted, "Also"), std::tuple("1 1 1", "0", true));
    EXPECT_EQ(SchemaRefusal(folder, converted.Text), "");
}

// Both shapes have textures, but of different kinds: one needs white with transparency 0.5, the
// other white with 0. No holder can keep the material as it was, yet the name has to live on for
// the route.
TEST(ConvertedForOtherBrowsers, KeepTheNameOfAMaterialThatEveryHolderChangesOtherwise)
{
    const TTemporaryFolder folder;
    WriteImage(folder, "rgb.png", 3);
    WriteImage(folder, "rgba.png", 4);
    const TConverted converted =
        ConvertedToXml(folder, "differing.wrl",
                       "#VRML V2.0 utf8\n"
                       "DEF Colour Shape { appearance Appearance { material DEF M Material { diffuseColor 1 0 0 "
                       "transparency 0.5 } texture ImageTexture { url \"rgb.png\" } } geometry Box {} }\n"
                       "DEF Alpha Shape { appearance Appearance { material USE M "
                       "texture ImageTexture { url \"rgba.png\" } } geometry Sphere {} }\n"
                       "DEF C ColorInterpolator { key [ 0 1 ] keyValue [ 1 0 0, 0 0 1 ] }\n"
                       "ROUTE C.value_changed TO M.set_diffuseColor\n");

    // The first holder keeps the named original, which the route still reaches; the other has a copy.
    EXPECT_EQ(MaterialOfShape(converted, "Colour"), std::tuple("1 1 1", "0.5", false));
    EXPECT_EQ(MaterialOfShape(converted, "Alpha"), std::tuple("1 1 1", "0", false));
    // The first Material in the order of the file is that of the first shape, so the original and
    // its name have not moved.
    EXPECT_EQ(FindElement(converted.Scene(), "Material")->AttributeString("DEF"), "M");
    EXPECT_EQ(converted.Scene().Child("ROUTE").AttributeString("toNode"), "M");
    // The route found its node; had the name gone with the original, this is the message to
    // expect.
    EXPECT_THAT(converted.Errors, Not(HasSubstr("not bound")));
    // That warning belongs to a material shared with shapes that have no texture; only the one
    // about differing textures fits this model.
    EXPECT_THAT(converted.Errors, Not(HasSubstr("textured shapes and others")));
    EXPECT_THAT(converted.Errors, HasSubstr("Material(M) is shared by shapes whose textures differ"));
    EXPECT_EQ(SchemaRefusal(folder, converted.Text), "");
}

TEST(ConvertedForOtherBrowsers, ShowTheTexturesOfPrototypesAsTheyDidWhereTheBodyTellsIt)
{
    const TTemporaryFolder folder;
    WriteImage(folder, "rgb.png", 3);
    // Closes more than it opens: after the texture it ends the Appearance, the Shape and the body
    // of the PROTO, which the text before it has to have opened.
    const std::string texture = "texture ImageTexture { url \"rgb.png\" } } geometry Box {} } }\n";
    const TConverted converted = ConvertedToXml(
        folder, "prototypes.wrl",
        "#VRML V2.0 utf8\n"
        "PROTO Own [] { DEF Own Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } " +
            texture + "Own {}\n");

    // The shape is found within the ProtoBody, as ElementsOf goes down into declarations too.
    // Colour and texture both stand in the body with no IS, so the change can be made there.
    EXPECT_EQ(MaterialOfShape(converted, "Own"), std::tuple("1 1 1", "0", false));
    // Nothing here depends on an instance, so the model need not fall back to version 3.3.
    EXPECT_EQ(converted.Document.DocumentElement().AttributeString("version"), "4.1");
    EXPECT_EQ(SchemaRefusal(folder, converted.Text), "");
}

/// The middle of the picture of the file.
std::array<int, 3> Middle(const TTemporaryFolder& folder, const std::string& name)
{
    // The program runs inside the folder, so that the picture lands there under its plain name.
    // LP_NUM_THREADS sets the number of threads of Mesa's software renderer, llvmpipe. Every call
    // writes the same middle.png.
    const TRunResult result = RunShell("cd '" + folder.Path() + "' && LP_NUM_THREADS=4 marlo3d '" + name +
                                       "' --geometry 100x100 --screenshot 0 middle.png");
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    RegisterImages();
    const std::unique_ptr<TTarnImage> image = LoadImage(folder.Path("middle.png"));
    // The centre of the 100 by 100 picture asked for above; the models must cover it.
    const uint8_t* pixel = image->PixelPtr(50, 50);
    // The bytes are copied into the result before the image is freed at the end of the function.
    return {pixel[0], pixel[1], pixel[2]};
}

// Accepts each channel within 12 of the given one, both ends included: 40 allows 28 to 52. The
// colours are int and not bytes, so that the limits may pass 0 and 255 without wrapping round.
testing::Matcher<std::array<int, 3>> NearColor(const std::array<int, 3>& color)
{
    using testing::Ge;
    using testing::Le;
    return testing::ElementsAre(testing::AllOf(Ge(color[0] - 12), Le(color[0] + 12)),
                                testing::AllOf(Ge(color[1] - 12), Le(color[1] + 12)),
                                testing::AllOf(Ge(color[2] - 12), Le(color[2] + 12)));
}

// Checks the look itself: the original, the XML and the classic output are each drawn and compared
// at one pixel. This catches a choice of version that reads well in the text but shows another
// colour.
TEST(ConvertedForOtherBrowsers, ShowTheTexturesOverColoursAndPrototypesOfAnOlderModelAsItDid)
{
    const TTemporaryFolder folder;
    WriteImage(folder, "rgb.png", 3);
    WriteImage(folder, "gray.png", 1);
    // Builds a square of side 2 around the origin with a single face, which takes the one red of
    // the Color node. An empty second argument leaves the material out, and the shape is then
    // unlit.
    const auto face = [](const std::string& texture, const std::string& material = "material Material { } ") {
        return "Shape { appearance Appearance { " + material + "texture ImageTexture { url \"" + texture +
               "\" } }\n  geometry IndexedFaceSet { coordIndex [ 0 1 2 3 -1 ] colorPerVertex FALSE "
               "color Color { color 1 0 0 }\n"
               "    coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } } }\n";
    };
    // Under a texture of colour VRML 97 leaves out the colours of the vertices, lit or unlit, where X3D 4 multiplies
    // them by the texture; nor can X3D 4 show a texture over the material of a prototype's instance as VRML 97 does,
    // where the interface gives the texture or the colour. Such a model is written as X3D 3.3, whose rule is that of
    // VRML 97. Under a texture of intensity, both multiply. The body of an external prototype is drawn by the rule of
    // the model that uses it, and is not written.
    folder.Write("lib.wrl",
                 "#VRML V2.0 utf8\n"
                 "PROTO Own [ ] { Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } "
                 "texture ImageTexture { url \"rgb.png\" } } geometry Box { } } }\n"
                 "PROTO Given [ field MFString url [ ] ] { Shape { appearance Appearance { material "
                 "Material { diffuseColor 1 0 0 } texture ImageTexture { url IS url } } geometry Box { } } }\n");
    const struct {
        // The version is the one expected in the output, and it also decides whether the warning
        // is expected.
        std::string Name, Model, Version;
    } cases[] = {
        {"colours", face("rgb.png"), "3.3"},
        {"intensity", face("gray.png"), "4.1"},
        // Unlit, the same.
        {"unlit", face("rgb.png", ""), "3.3"},
        {"unlit-intensity", face("gray.png", ""), "4.1"},
        {"url",
         "PROTO P [ field MFString url [ ] ] { Shape { appearance Appearance { material Material { "
         "diffuseColor 1 0 0 } texture ImageTexture { url IS url } } geometry Box { } } }\n"
         "P { url \"rgb.png\" }\n",
         "3.3"},
        {"colour",
         "PROTO P [ field SFColor color 1 0 0 ] { Shape { appearance Appearance { material Material { "
         "diffuseColor IS color } texture ImageTexture { url \"rgb.png\" } } geometry Box { } } }\nP { }\n",
         "3.3"},
        {"external", "EXTERNPROTO Own [ ] \"lib.wrl#Own\"\nOwn { }\n", "3.3"},
        {"external-url", "EXTERNPROTO Given [ field MFString url ] \"lib.wrl#Given\"\nGiven { url \"rgb.png\" }\n",
         "3.3"},
    };
    for (const auto& one : cases) {
        // Puts the name of the case into each failure below, including those from the helpers.
        SCOPED_TRACE(one.Name);
        const std::string original = one.Name + ".wrl";
        folder.Write(original, "#VRML V2.0 utf8\n" + one.Model);
        const TConverted xml = ConvertedToXml(folder, original, "#VRML V2.0 utf8\n" + one.Model);
        EXPECT_EQ(xml.Document.DocumentElement().AttributeString("version"), one.Version);
        // Compares two truths: the warning must be there for 3.3 and must be absent for 4.1.
        EXPECT_EQ(xml.Errors.find("The model is written as X3D 3.3, which shows textures as VRML 97 does") !=
                      std::string::npos,
                  one.Version == "3.3")
            << xml.Errors;
        EXPECT_EQ(SchemaRefusal(folder, xml.Text), "");
        // Saved beside the original, so that the relative urls of the pictures and of lib.wrl lead
        // to the same files.
        folder.Write(one.Name + ".x3d", xml.Text);

        // Without --write-encoding the output is in the classic encoding, as the header checked
        // next shows.
        const TRunResult classic = RunShell("marlo3d '" + folder.Path(original) + "' --write");
        EXPECT_THAT(classic.Output, HasSubstr("#X3D V" + one.Version + " utf8"));
        folder.Write(one.Name + ".x3dv", classic.Output);

        // The drawing of the original is the measure; no colour is fixed in the test, so light and
        // renderer cancel out.
        const std::array<int, 3> shown = Middle(folder, original);
        EXPECT_THAT(Middle(folder, one.Name + ".x3d"), NearColor(shown));
        EXPECT_THAT(Middle(folder, one.Name + ".x3dv"), NearColor(shown));
    }
}

// The older words for the access of a field are read in both encodings, and the output must use
// those of X3D.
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
        // The models declare eventIn, eventOut, exposedField and field in this order, and each has
        // one word in X3D.
        EXPECT_THAT(declared, ElementsAre("inputOnly", "outputOnly", "inputOutput", "initializeOnly")) << name;
        // The Shape comes after the Script, so its Box as the last element shows that the
        // declarations were read to their end.
        EXPECT_EQ(ElementsOf(converted).back().TagName(), "Box") << name;
    }
}

// The Script lies inside the Transform that it refers to, which is not yet closed when the
// reference is read. T must be known by name at that point, and written as USE again, since a copy
// would contain itself.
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
    // The same scene in the classic encoding, with one more Shape behind it.
    const std::string classic = "#X3D V4.0 utf8\nDEF T Transform { children [ DEF Ball Shape { geometry Sphere {} }\n"
                                "  DEF S Script { initializeOnly MFNode nodes [ USE T USE Ball ]\n"
                                "    initializeOnly SFNode node USE T } ] }\nShape { geometry Box {} }";
    for (const auto& [name, model] : {std::pair{"script.x3d", xml}, {"script.x3dv", classic}}) {
        const TConverted converted = ConvertedToXml(folder, name, model);
        std::vector<std::string> referred;
        // One entry for each node within a field, made of the name of the field and the name used:
        // "nodes T" is a USE of T in the field nodes. A reference that is lost, moved to the other
        // field or put in another order changes the list.
        for (const TDOMElement element : ElementsOf(converted))
            if (element.TagName() == "field")
                for (const TDOMElement node : element.ChildrenIterator())
                    referred.push_back(std::string(element.AttributeString("name")) + " " +
                                       std::string(node.AttributeString("USE")));
        EXPECT_THAT(referred, ElementsAre("nodes T", "nodes Ball", "node T")) << name;
    }
}

/// The numbers that the file gives the field of each such node, in the order of the file; none where it leaves it out.
std::vector<std::vector<double>> GivenNumbersOfAll(const TConverted& converted, const std::string& node,
                                                   const std::string& field)
{
    // Unlike NumbersOfAll this takes no defaults and needs no entry in X3DDefaults.
    std::vector<std::vector<double>> all;
    for (const TDOMElement element : ElementsOf(converted)) {
        if (element.TagName() == node) {
            // A missing attribute and an empty one both give an empty row.
            std::istringstream text(std::string(element.TryAttributeString(field).value_or("")));
            all.emplace_back(std::istream_iterator<double>(text), std::istream_iterator<double>());
        }
    }
    return all;
}

// Converts one set of nodes twice, with and without the statement that angles are in degrees. The
// first output must hold the angles in radians and the second the numbers as they were.
TEST(ConvertedForOtherBrowsers, MeanByEveryAngleWhatTheFileUnitMeant)
{
    struct TAngle {
        std::string Node, Field;
        // A list, since a field such as llimit holds several angles; a field of one angle has a
        // list of one.
        std::vector<double> Degrees;
    };
    // The numbers repeat those in the text below, and the two have to be changed together. They
    // cover fields of one angle and of many, negative ones, and nodes held inside others.
    const std::vector<TAngle> angles = {
        {"SpotLight", "beamWidth", {30}},
        {"SpotLight", "cutOffAngle", {60}},
        {"Viewpoint", "fieldOfView", {90}},
        {"TextureProjector", "fieldOfView", {50}},
        {"CylinderSensor", "diskAngle", {20}},
        {"CylinderSensor", "minAngle", {-90}},
        {"CylinderSensor", "maxAngle", {90}},
        {"CylinderSensor", "offset", {45}},
        {"ConeEmitter", "angle", {10}},
        {"SpatialSound", "coneInnerAngle", {120}},
        {"SingleAxisHingeJoint", "minAngle", {-45}},
        {"DoubleAxisHingeJoint", "maxAngle1", {45}},
        {"MotorJoint", "axis1Angle", {15}},
        {"HAnimJoint", "llimit", {-30, 0, -60}},
        {"Background", "skyAngle", {80}},
    };
    const std::string nodes =
        "SpotLight { beamWidth 30 cutOffAngle 60 } Viewpoint { fieldOfView 90 }\n"
        "TextureProjector { fieldOfView 50 }\n"
        "Transform { children [ CylinderSensor { diskAngle 20 minAngle -90 maxAngle 90 offset 45 }\n"
        "  Shape { geometry Box { } } ] }\n"
        "ParticleSystem { emitter ConeEmitter { angle 10 } }\n"
        "SpatialSound { coneInnerAngle 120 }\n"
        "RigidBodyCollection { joints [ SingleAxisHingeJoint { minAngle -45 } DoubleAxisHingeJoint { maxAngle1 45 }\n"
        "  MotorJoint { axis1Angle 15 } ] }\n"
        "HAnimHumanoid { skeleton HAnimJoint { name \"humanoid_root\" llimit [ -30 0 -60 ] } }\n"
        "Background { skyAngle 80 skyColor [ 0 0 1, 1 1 1 ] }\n";
    const TTemporaryFolder folder;
    // The factor is pi / 180, the radians in one degree, so beamWidth 30 must come out as about
    // 0.5236.
    const TConverted degrees = ConvertedToXml(
        folder, "degrees.x3dv", "#X3D V4.0 utf8\nPROFILE Full\nUNIT angle degree 0.017453292519943295\n" + nodes);
    const TConverted radians = ConvertedToXml(folder, "radians.x3dv", "#X3D V4.0 utf8\nPROFILE Full\n" + nodes);
    for (const TAngle& angle : angles) {
        std::vector<double> expected;
        for (const double degree : angle.Degrees)
            expected.push_back(degree * std::numbers::pi / 180);
        // The first of each, which a humanoid may use again.
        const auto written = GivenNumbersOfAll(degrees, angle.Node, angle.Field);
        // ASSERT and not EXPECT, as the next check takes the first row, which an empty list does
        // not have.
        ASSERT_FALSE(written.empty()) << angle.Node;
        // Pointwise also compares the lengths, so a field left out, which gives an empty row,
        // fails here.
        EXPECT_THAT(written[0], testing::Pointwise(testing::DoubleNear(1e-6), expected))
            << angle.Node << "." << angle.Field;
        // Without the statement the same numbers are radians already.
        EXPECT_EQ(GivenNumbersOfAll(radians, angle.Node, angle.Field)[0], angle.Degrees)
            << angle.Node << "." << angle.Field;
    }
    // The output holds radians, and so no statement of the unit.
    EXPECT_EQ(degrees.Document.DocumentElement().Child("head").TryChild("unit"), std::nullopt);
    EXPECT_EQ(SchemaRefusal(folder, degrees.Text), "");
}

/// The interface declarations that the file holds, as "Script size" or "Proto size", in the order of the file.
std::vector<std::string> DeclaredFields(const TConverted& converted)
{
    std::vector<std::string> declared;
    // Takes direct children alone, so a field further down is counted for the element that holds
    // it and for no other.
    const auto add = [&](const std::string& owner, TDOMElement holder) {
        for (const TDOMElement field : holder.ChildrenIterator("field"))
            declared.push_back(owner + " " + std::string(field.AttributeString("name")));
    };
    for (const TDOMElement element : ElementsOf(converted)) {
        // An external prototype holds its fields directly, an ordinary one within its
        // ProtoInterface; both are listed as "Proto".
        if (element.TagName() == "ProtoInterface" || element.TagName() == "ExternProtoDeclare")
            add("Proto", element);
        else if (element.TagName() == "Script" || element.TagName() == "ComposedShader")
            add(std::string(element.TagName()), element);
    }
    return declared;
}

// A declaration of an unknown type has to be passed over with its value, and the reader must find
// the next one behind it. The same model in both encodings shows this for prototypes, scripts and
// shaders.
TEST(ConvertedForOtherBrowsers, LoseOnlyTheDeclarationsOfATypeTheProgramDoesNotKnow)
{
    const TTemporaryFolder folder;
    const std::pair<std::string, std::string> models[] = {
        {"pictures.x3dv",
         "#X3D V4.0 utf8\nPROFILE Full\n"
         "PROTO Pictures [ inputOnly MFImage set_pictures initializeOnly MFImage pictures [ 1 1 1 0xFF, 1 1 1 0 ]\n"
         "  inputOutput SFFloat size 2 ] { Transform { } }\n"
         "EXTERNPROTO Remote [ initializeOnly MFImage pictures inputOutput SFFloat size ] \"remote.x3dv\"\n"
         "DEF S Script { inputOnly MFImage set_pictures initializeOnly MFImage pictures [ 1 1 1 0xFF ]\n"
         "  initializeOnly MFImage one 1 1 1 0xFF \"text\" initializeOnly SFInt32 count 3 }\n"
         "PROTO Holder [ inputOutput MFImage outer [ ] ] {\n"
         "  Script { inputOutput MFImage inner IS outer initializeOnly SFBool kept TRUE } }\n"
         "Shape { appearance Appearance { shaders ComposedShader {\n"
         "  inputOutput MFImage pictures [ ] inputOutput SFFloat scale 2 } } geometry Sphere { } }\n"
         "Pictures { pictures [ 1 1 1 0xFF ] size 3 } Holder { outer [ ] }\n"
         "DEF T TimeSensor { } ROUTE T.cycleTime TO S.set_pictures\n"
         "Shape { geometry Box { } }"},
        {"pictures.x3d",
         "<X3D profile='Full' version='4.0'><Scene>"
         "<ProtoDeclare name='Pictures'><ProtoInterface>"
         "<field accessType='inputOnly' type='MFImage' name='set_pictures'/>"
         "<field accessType='initializeOnly' type='MFImage' name='pictures' value='1 1 1 0xFF, 1 1 1 0'/>"
         "<field accessType='inputOutput' type='SFFloat' name='size' value='2'/>"
         "</ProtoInterface><ProtoBody><Transform/></ProtoBody></ProtoDeclare>"
         "<ExternProtoDeclare name='Remote' url='\"remote.x3d\"'>"
         "<field accessType='initializeOnly' type='MFImage' name='pictures'/>"
         "<field accessType='inputOutput' type='SFFloat' name='size'/></ExternProtoDeclare>"
         "<Script DEF='S'><field accessType='inputOnly' type='MFImage' name='set_pictures'/>"
         "<field accessType='initializeOnly' type='MFImage' name='pictures' value='1 1 1 0xFF'/>"
         "<field accessType='initializeOnly' type='MFImage' name='one' value='1 1 1 0xFF'/>"
         "<field accessType='initializeOnly' type='SFInt32' name='count' value='3'/></Script>"
         "<ProtoDeclare name='Holder'><ProtoInterface>"
         "<field accessType='inputOutput' type='MFImage' name='outer'/></ProtoInterface>"
         "<ProtoBody><Script><field accessType='inputOutput' type='MFImage' name='inner'/>"
         "<field accessType='initializeOnly' type='SFBool' name='kept' value='true'/>"
         "<IS><connect nodeField='inner' protoField='outer'/></IS></Script></ProtoBody></ProtoDeclare>"
         "<Shape><Appearance><ComposedShader>"
         "<field accessType='inputOutput' type='MFImage' name='pictures'/>"
         "<field accessType='inputOutput' type='SFFloat' name='scale' value='2'/>"
         "</ComposedShader></Appearance><Sphere/></Shape>"
         "<ProtoInstance name='Pictures'><fieldValue name='pictures' value='1 1 1 0xFF'/>"
         "<fieldValue name='size' value='3'/></ProtoInstance>"
         "<ProtoInstance name='Holder'><fieldValue name='outer'/></ProtoInstance>"
         "<TimeSensor DEF='T'/><ROUTE fromNode='T' fromField='cycleTime' toNode='S' toField='set_pictures'/>"
         "<Shape><Box/></Shape></Scene></X3D>"},
    };
    for (const auto& [name, model] : models) {
        const TRunResult result = RunShell("marlo3d '" + folder.Write(name, model) + "' --write --write-encoding xml");
        EXPECT_EQ(result.ExitCode, 0) << result.Errors;
        // In the classic model the value of this declaration mixes numbers and a string, so the
        // reader cannot tell its end from the type.
        EXPECT_THAT(result.Errors, HasSubstr("Field type \"MFImage\" unknown, the declaration of \"one\" is left out"))
            << name;
        // One warning for each declaration, and none for the values, IS clauses and routes that go with them. One
        // that comes again is written when it first comes, and once more with its number when the work is done.
        std::vector<std::string> warnings;
        std::istringstream lines(result.Errors);
        for (std::string line; std::getline(lines, line);) {
            // Other lines are passed over, and so are the warnings about the external prototype,
            // whose file the test does not write.
            if (line.find(": Warning:") == std::string::npos || line.find("external prototype") != std::string::npos)
                continue;
            // A line that ends in "(4 times)" stands for four warnings, the first of which had a
            // line of its own and is counted already. The number is read behind the last " (", and
            // 4 - 1 = 3 are added, which makes 4 in all.
            const size_t times = line.ends_with(" times)") ? std::stoul(line.substr(line.rfind(" (") + 2)) - 1 : 1;
            // A warning of another kind is kept whole, so that the check below prints it when it
            // fails.
            warnings.insert(warnings.end(), times,
                            line.find("\" is left out") != std::string::npos ? "left out" : line);
        }
        EXPECT_THAT(warnings, testing::Each("left out")) << name;
        // Nine declarations of MFImage: two in Pictures, one in Remote, three in the script S, one
        // in Holder, one in the script inside it and one in the shader.
        EXPECT_EQ(warnings.size(), 9) << name;
        const TConverted converted{result.Output, ReadXMLFile(result.Output)};
        // The first two are the size of Pictures and of Remote. Holder adds nothing, as its only
        // field is of the unknown type, but the script in its body keeps the field beside the lost
        // one.
        EXPECT_THAT(DeclaredFields(converted),
                    ElementsAre("Proto size", "Proto size", "Script count", "Script kept", "ComposedShader scale"))
            << name;
        // The last Shape was read, so no skipped value swallowed what follows it.
        EXPECT_EQ(ElementsOf(converted).back().TagName(), "Box") << name;
        EXPECT_EQ(SchemaRefusal(folder, converted.Text), "") << name;
    }
}

// The program reads these words in either case, but the standard knows each in one spelling alone,
// and a strict reader refuses the others.
TEST(ConvertedForOtherBrowsers, WriteTheSoundWordsAsTheStandardSpellsThem)
{
    const TTemporaryFolder folder;
    const std::string x3d = "#X3D V4.0 utf8\nPROFILE Full\n"
                            "AudioDestination { channelCountMode \"clamped-max\" channelInterpretation \"DISCRETE\"\n"
                            "  children BiquadFilter { type \"HIGHPASS\" channelCountMode \"MAX\" } }\n"
                            "SpatialSound { distanceModel \"EXPONENTIAL\" } WaveShaper { oversample \"4X\" }";
    // Node, and the field with its value joined by "="; nothing after the sign means that the
    // attribute is left out.
    const std::pair<std::string, std::string> written[] = {
        {"AudioDestination", "channelCountMode=clamped-max"},
        {"AudioDestination", "channelInterpretation=discrete"},
        {"BiquadFilter", "type=highpass"},
        // The standard's default, as the upper-case word means.
        {"BiquadFilter", "channelCountMode="},
        {"SpatialSound", "distanceModel=exponential"},
        {"WaveShaper", "oversample=4x"},
    };
    for (const TConverted& converted : ConvertedBothWays(folder, "sound.x3dv", x3d)) {
        for (const auto& [node, field] : written) {
            const std::string name = field.substr(0, field.find('='));
            std::vector<std::string> values;
            for (const TDOMElement element : ElementsOf(converted))
                if (element.TagName() == node)
                    values.push_back(name + "=" + std::string(element.TryAttributeString(name).value_or("")));
            // There is one node of each type, so a single entry is expected; a doubled or lost
            // node fails as well.
            EXPECT_THAT(values, ElementsAre(field)) << node;
        }
        EXPECT_EQ(SchemaRefusal(folder, converted.Text), "");
    }
}

// The nodes that may not stand where they are: a Transform and an ImageTexture as metadata, a
// TextureTransform and a FogCoordinate at the top of the scene. The instance of Look also stands
// at the top, and is kept.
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
    // The outcome is the same with and without the program's extensions, as all of these nodes are
    // the standard's own.
    for (const std::string options : {"", " --no-x3d-extensions"}) {
        const TRunResult result =
            RunShell("marlo3d '" + folder.Write("misplaced.x3dv", model) + "' --write --write-encoding xml" + options);
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_EQ(SchemaRefusal(folder, result.Output), "") << options;
        // Moved is defined where the standard does not allow it and used where it does. The
        // definition is therefore written at the place of the USE, and its Box goes with it, so
        // the output holds DEF="Moved" and, as checked next, no USE of it.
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

// Three of the four routes end at a node that is left out: Gizmo is no known type, and Misplaced
// stands in the metadata with Inner inside it. The fourth joins nodes that stay but names a field
// that Held does not have.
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
    // None of the four can be written: a ROUTE to a name that the output does not define would
    // break it.
    EXPECT_THAT(result.Output, testing::Not(testing::HasSubstr("<ROUTE")));
    // The nodes left out say that their routes go with them; the route that is lost for another reason is named.
    EXPECT_EQ(Count(result.Errors, "Cannot save X3D route"), 1) << result.Errors;
    // This is the fourth route, the only one whose loss no other warning explains.
    EXPECT_THAT(result.Errors, testing::HasSubstr("Cannot save X3D route from \"Clock.fraction_changed\" to "
                                                  "\"Held.set_nothing\": destination node not assigned"));
}

TEST(ConvertedForOtherBrowsers, WriteStandardNodesAloneWithoutTheEnginesExtensions)
{
    // The nodes that only this engine knows go with their uses, routes and exports, each type named once; a matrix
    // is taken apart into a Transform, which keeps its children.
    const TTemporaryFolder folder;
    // Pot is both defined and used, so its USE must go as well. Both routes start at Clock, which
    // stays, and end at nodes that do not. The matrix has 2 on its diagonal and 1 2 3 in its last
    // row, a scale and a translation with no rotation.
    const std::string model = "#X3D V3.3 utf8\nPROFILE Immersive\n"
                              "Shape { geometry DEF Pot Teapot { } }\n"
                              "Shape { appearance Appearance { texture GeneratedShadowMap { } } geometry USE Pot }\n"
                              "Shape { appearance Appearance { texture RenderedTexture { } } geometry Sphere { } }\n"
                              "DEF Log Logger { }\n"
                              "Toggler { } ImageBackground { } ScreenEffect { } Effect { }\n"
                              "DEF Turn OrientationInterpolator2D { key [ 0 1 ] keyValue [ 0 1 ] }\n"
                              "DEF Clock TimeSensor { loop TRUE }\n"
                              "DEF Moved MatrixTransform { matrix 2 0 0 0 0 2 0 0 0 0 2 0 1 2 3 1\n"
                              "  children Shape { geometry Cone { } } }\n"
                              "ROUTE Clock.fraction_changed TO Turn.set_fraction\n"
                              "ROUTE Clock.isActive TO Log.write\n"
                              "EXPORT Turn\n";
    const std::string path = folder.Write("engine.x3dv", model);
    const std::string leftOut[] = {
        "Teapot", "GeneratedShadowMap",       "RenderedTexture", "Logger", "Toggler", "ImageBackground", "ScreenEffect",
        "Effect", "OrientationInterpolator2D"};

    const TRunResult standard = RunShell("marlo3d '" + path + "' --write --write-encoding xml --no-x3d-extensions");
    EXPECT_EQ(standard.ExitCode, 0);
    EXPECT_EQ(SchemaRefusal(folder, standard.Output), "");
    const TConverted converted{standard.Output, ReadXMLFile(standard.Output), standard.Errors};
    // Whole tag names are compared, because a search of the text for "Effect" would also find
    // "ScreenEffect".
    std::vector<std::string> elements;
    for (const TDOMElement element : ElementsOf(converted))
        elements.emplace_back(element.TagName());
    for (const std::string& node : leftOut) {
        EXPECT_THAT(elements, testing::Not(testing::Contains(node))) << node;
        // Each type is named once, though Teapot occurs twice in the model, by its DEF and by its
        // USE.
        EXPECT_EQ(Count(standard.Errors, "\"" + node + "\""), 1) << node << "\n" << standard.Errors;
    }
    for (const std::string kept : {"Sphere", "TimeSensor", "Cone", "Transform"})
        EXPECT_THAT(elements, testing::Contains(kept)) << kept;
    // Both routes and the export go with the nodes at their ends, although Clock itself is kept.
    for (const std::string gone : {"MatrixTransform", "ROUTE", "EXPORT"})
        EXPECT_THAT(elements, testing::Not(testing::Contains(gone))) << gone;
    EXPECT_THAT(standard.Output, testing::Not(HasSubstr("USE=\"Pot\"")));
    // The model has no Transform of its own, so the one found has to be the former
    // MatrixTransform: it keeps the name Moved, and the matrix has become translation 1 2 3 and
    // scale 2 2 2.
    for (const TDOMElement element : ElementsOf(converted))
        if (element.TagName() == "Transform") {
            EXPECT_EQ(element.AttributeStringDef("DEF", ""), "Moved");
            EXPECT_EQ(element.AttributeStringDef("translation", ""), "1 2 3");
            EXPECT_EQ(element.AttributeStringDef("scale", ""), "2 2 2");
        }

    // The classic encoding leaves out the same.
    const TRunResult classic = RunShell("marlo3d '" + path + "' --write --write-encoding classic --no-x3d-extensions");
    EXPECT_EQ(classic.ExitCode, 0);
    for (const std::string gone : {"Teapot", "Logger", "MatrixTransform", "ROUTE", "EXPORT"})
        EXPECT_THAT(classic.Output, testing::Not(HasSubstr(gone))) << gone;
    // Reads the classic output back, to see that the Transform and its name hold there too.
    EXPECT_THAT(ConvertedToXml(folder, "classic.x3dv", classic.Output).Text, HasSubstr("<Transform DEF=\"Moved\""));

    // With the extensions they stay.
    const TRunResult extended = RunShell("marlo3d '" + path + "' --write --write-encoding xml");
    EXPECT_EQ(extended.ExitCode, 0);
    // The control: without the option the same model keeps these nodes, the routes and the export,
    // so their absence above is due to the option.
    for (const std::string kept : {"<Teapot", "<MatrixTransform", "<Logger", "<ROUTE", "<EXPORT"})
        EXPECT_THAT(extended.Output, HasSubstr(kept)) << kept;
}

// The node may come under two names, and both must be read as one type and written under the
// standard's.
TEST(ConvertedForOtherBrowsers, ReadAndWriteTheOscillatorUnderTheStandardsName)
{
    const TTemporaryFolder folder;
    const std::string x3d =
        "#X3D V4.0 utf8\nPROFILE Full\n"
        "AudioDestination { children [ OscillatorSource { frequency 100 } Oscillator { frequency 200 } ] }";
    for (const TConverted& converted : ConvertedBothWays(folder, "tone.x3dv", x3d)) {
        std::vector<std::string> frequencies;
        for (const TDOMElement element : ElementsOf(converted)) {
            EXPECT_NE(element.TagName(), "Oscillator");
            if (element.TagName() == "OscillatorSource")
                frequencies.emplace_back(element.AttributeStringDef("frequency", ""));
        }
        // Two nodes in the order of the model, so neither name was dropped and the fields of both
        // were read.
        EXPECT_THAT(frequencies, ElementsAre("100", "200"));
        EXPECT_EQ(SchemaRefusal(folder, converted.Text), "");
    }
    // Files of earlier versions may use the standard's name too.
    const TRunResult earlier = RunShell("marlo3d '" +
                                        folder.Write("earlier.x3dv", "#X3D V3.3 utf8\nPROFILE Full\n"
                                                                     "OscillatorSource { frequency 300 }") +
                                        "' --write --write-encoding classic");
    EXPECT_EQ(earlier.ExitCode, 0);
    // Looks for the field and not for the name under which the node is written.
    EXPECT_THAT(earlier.Output, HasSubstr("frequency 300"));
    // It is known, and named as the file names it.
    EXPECT_THAT(earlier.Errors, testing::Not(HasSubstr("Unknown"))) << earlier.Errors;
    EXPECT_THAT(earlier.Errors, HasSubstr("OscillatorSource is read and kept")) << earlier.Errors;
}

/// Little-endian, as 3DS files are.
template <class T>
std::string Bytes(std::initializer_list<T> values)
{
    // Copies each value as it lies in memory, so the order of the bytes is right on a
    // little-endian machine. The type must be a plain number: Bytes<uint16_t>({1, 0}) gives 01 00
    // 00 00.
    std::string bytes;
    for (const T value : values)
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    return bytes;
}

// Frames the content with its id and length. Chunks nest by passing one as the content of another,
// so they are built from the inside out and every length is right by itself.
std::string Chunk3ds(uint16_t id, const std::string& content)
{
    // The length counts its own header of 6 bytes, 2 for the id and 4 for the length: three bytes
    // of colour make a chunk of 9.
    return Bytes<uint16_t>({id}) + Bytes<uint32_t>({static_cast<uint32_t>(content.size() + 6)}) + content;
}

// X3D gives the ambient colour as a share of the diffuse one, between 0 and 1. An ambient colour
// brighter than the diffuse cannot be put that way, and has to end at 1 with a warning instead of
// a value that the schema refuses.
TEST(ConvertedForOtherBrowsers, KeepA3dsAmbientColourBrighterThanItsDiffuseWithinX3D)
{
    const auto colour = [](uint16_t id, const std::string& rgb) { return Chunk3ds(id, Chunk3ds(0x0011, rgb)); };
    // The ambient colour is 0x99 in each channel, 153, and the diffuse 0x66, 0 and 5. The first
    // channel alone gives 153 / 102 = 1.5, and the second would divide by zero. The lengths 4 and
    // 3 are given because a string made from the literal alone would stop at its zero byte.
    const std::string material =
        Chunk3ds(0xAFFF, Chunk3ds(0xA000, std::string("dim\0", 4)) + colour(0xA010, "\x99\x99\x99") +
                             colour(0xA020, std::string("\x66\x00\x05", 3)));
    // One face of the vertices 0, 1 and 2 with its flags, and within the same chunk the list that
    // gives face 0 the material "dim". The name has to match the one above, zero byte included,
    // for the material to be used.
    const std::string faces =
        Bytes<uint16_t>({1, 0, 1, 2, 7}) + Chunk3ds(0x4130, std::string("dim\0", 4) + Bytes<uint16_t>({1, 0}));
    // Three vertices, which is the least that the one face needs; the faces follow as a chunk
    // beside them.
    const std::string mesh =
        Chunk3ds(0x4110, Bytes<uint16_t>({3}) + Bytes<float>({0, 0, 0, 1, 0, 0, 0, 1, 0})) + Chunk3ds(0x4120, faces);
    const std::string object = Chunk3ds(0x4000, std::string("tri\0", 4) + Chunk3ds(0x4100, mesh));
    const TTemporaryFolder folder;
    const TRunResult result = RunShell("marlo3d --write --write-encoding xml " +
                                       folder.Write("dim.3ds", Chunk3ds(0x4D4D, Chunk3ds(0x3D3D, material + object))));
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(SchemaRefusal(folder, result.Output), "");
    // The share is held at its upper end.
    EXPECT_THAT(result.Output, testing::HasSubstr("ambientIntensity=\"1\""));
    EXPECT_THAT(result.Errors, testing::HasSubstr("The ambient colour of the material \"dim\" is"));
}

} // namespace
} // namespace tarn
