/*
 * Runs the marlo3d command-line converter through a shell and checks its exit code, standard
 * output and standard error on good, damaged and unusual models. Most tests write small models
 * into a temporary folder or take shipped examples and fixtures, run the program on them and match
 * parts of the text it prints. Converted and SceneOf serve the tests that compare conversions with
 * each other, while the two glTF texts near the end are templates in which a test changes one
 * piece at a time. The tests share no changing state: each folder belongs to one test, and each
 * run of the program is a new process, so what passes between runs passes through files.
 */
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The examples are reached by stepping up from the fixture folder, so the two folders must stay
// side by side.
std::string Example(const std::string& name)
{
    return FixturePath("../examples/" + name);
}

// Besides returning the text, this demands a conversion without any message, so a mere warning
// fails the calling test. The expectations do not stop the test: after a failure the caller still
// gets whatever was printed. The path is put between single quotes for the shell and so must not
// contain one itself.
std::string Converted(const std::string& path, const std::string& encoding)
{
    const TRunResult result = RunShell("marlo3d '" + path + "' --write --write-encoding " + encoding);
    EXPECT_EQ(result.ExitCode, 0) << path;
    EXPECT_EQ(result.Errors, "");
    return result.Output;
}

// Cuts off the header, which holds metadata such as the source's file name and so differs between
// two conversions of the same model. The tag must stand there without attributes; where it is
// missing, substr gets npos as its start and throws std::out_of_range instead of comparing empty
// texts.
std::string SceneOf(const std::string& xml)
{
    return xml.substr(xml.find("<Scene>"));
}

TEST(Convert, WritesClassicX3DAndNothingElseToStandardOutput)
{
    // The log is directed to standard output on purpose. As the output must still begin with the
    // header and end with the last brace of the scene, a log line before or after the model would
    // fail the test.
    const TRunResult result = RunShell("TARN_LOG=stdout marlo3d '" + Example("table.wrl") + "' --write");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_THAT(result.Output, StartsWith("#X3D V4.1 utf8\r\n\r\nPROFILE Immersive\r\n"));
    EXPECT_THAT(result.Output, HasSubstr("META \"generator\" \"Marlo3D (marlo3d), https://"));
    EXPECT_THAT(result.Output, HasSubstr("META \"source\" \"table.wrl\"\r\n"));
    EXPECT_THAT(result.Output, testing::EndsWith("\tchildren USE Leg\r\n}\r\n"));
}

TEST(Convert, ExamplesSurviveBothEncodings)
{
    const TTemporaryFolder folder;
    // Each example goes from its own format to XML, from there to classic, and back to XML. The
    // two XML scenes must be equal, so anything lost or changed on the way through the classic
    // encoding shows up as a difference.
    for (const std::string name : {"lighthouse.x3d", "pyramid.x3dv", "table.wrl"}) {
        const std::string xml = Converted(Example(name), "XML");
        const std::string classic = Converted(folder.Write("a.x3d", xml), "classic");
        // Guards the comparison below: two scenes that had both lost their shapes would be equal
        // too.
        EXPECT_THAT(xml, HasSubstr("<Shape"));
        // The encoding is given here in small letters and above in capitals, so the test also
        // needs both spellings to be accepted.
        EXPECT_EQ(SceneOf(Converted(folder.Write("b.x3dv", classic), "xml")), SceneOf(xml));
    }
}

TEST(Convert, UnpacksGzipWhateverTheName)
{
    const TTemporaryFolder folder;
    // Only the second packed name ends in .gz. The other two carry compressed bytes under a plain
    // model name, so they can be read only if the content, not the name, decides about unpacking.
    // The first pair is spelled out because it fixes the element type of the list for the others.
    for (const auto& [source, packed] :
         {std::pair{"table.wrl", "a.wrl"}, {"lighthouse.x3d", "a.x3d.gz"}, {"lighthouse.x3d", "a.x3d"}}) {
        // The shell's redirection creates the packed file, so this must finish before the
        // conversion on the next line reads it.
        RunShell("gzip -c '" + Example(source) + "' >" + folder.Path(packed));
        EXPECT_EQ(SceneOf(Converted(folder.Path(packed), "xml")), SceneOf(Converted(Example(source), "xml")));
    }
}

TEST(Convert, GivesTheSameTextEachTime)
{
    // The solid's points are named for it, though it has no identifier of its own in the file.
    const std::string model = FixturePath("program/models/wall.ifcjson");
    for (const std::string encoding : {"classic", "xml"}) {
        // Kept as the reference for a second run in a new process: a generated name that depended
        // on a memory address or on chance would differ between the two.
        const std::string text = Converted(model, encoding);
        EXPECT_THAT(text, HasSubstr("ExtrudedAreaSolid_Coordinate_"));
        EXPECT_EQ(Converted(model, encoding), text) << encoding;
    }
}

TEST(Convert, FailuresGiveAMessageAndExitCodeOne)
{
    const TTemporaryFolder folder;
    // Each first member is pasted into the shell command without quotes, so that it can carry a
    // redirection as well as a path. That is why the entries with a redirection quote their model
    // themselves, and why the paths of the folder must hold no blanks.
    const std::pair<std::string, std::string> cases[] = {
        {folder.Path("missing.x3d"), "missing.x3d"},
        // The file by its name, not as a URL.
        {folder.Write("model.unheard", ""),
         "Unrecognized file type \"\" for scene with base URL \"" + folder.Path("model.unheard") + "\"\n"},
        {folder.Write("cut.x3d", "<X3D><Scene>"), "Error when reading XML"},
        {"'" + Example("table.wrl") + "' >/dev/full", "No space left"},
        {"'" + Example("table.wrl") + "' >&-", "Bad file descriptor"},
    };
    // The last two cases fail on output, not on input: on Linux every write to /dev/full fails for
    // lack of space, and >&- starts the program with its standard output closed. The model itself
    // is good in both, so the exit code of 1 comes from noticing the failed write.
    for (const auto& [arguments, message] : cases) {
        const TRunResult result = RunShell("marlo3d --write " + arguments);
        EXPECT_EQ(result.ExitCode, 1) << arguments;
        EXPECT_EQ(result.Output, "");
        EXPECT_THAT(result.Errors, HasSubstr(message));
    }
}

TEST(Convert, EndsQuietlyWhenTheReaderOfItsOutputGoesAway)
{
    // As other programs do: ended by the signal of a broken pipe, which a shell does not report, once the counts of
    // the warnings are said.
    const TTemporaryFolder folder;
    // Two shapes name the same undefined node, which gives the same warning twice. The second is
    // not printed in full at once but counted, so the line with the count appears only if the
    // program gets to say it before it ends.
    std::string model = "#VRML V2.0 utf8\nShape { geometry USE K }\nShape { geometry USE K }\n";
    // The many boxes make the output far larger than a pipe can hold, so the program is still
    // writing when the reader has gone. A small model would fit into the pipe whole and the
    // program would end normally.
    for (int i = 0; i < 20000; ++i)
        model += "Transform { translation " + std::to_string(i) + " 0 0 children Shape { geometry Box {} } }\n";
    const std::string big = folder.Write("big.wrl", model);
    const std::string warning = big + ": Warning: VRML/X3D: Incorrect USE clause: node name \"K\" undefined "
                                      "(possibly the USE clause appears before the DEF for this node name)";
    const std::string warnings = warning + "\n" + warning + " (2 times)\n";
    // The first reader takes three lines and leaves; the second reads nothing at all.
    for (const std::string reader : {"head -n 3", "true"}) {
        // The pause lets the second reader exit before the first byte is written. The status is
        // echoed inside the parentheses because the pipeline as a whole has the status of the
        // reader. A shell reports death by a signal as 128 plus its number, and SIGPIPE is 13,
        // hence 141.
        const TRunResult result =
            RunShell("(sleep 1; marlo3d --write '" + big + "'; echo \"exit $?\" >&2) | " + reader);
        EXPECT_EQ(result.Errors, warnings + "exit 141\n") << reader;
    }
    // Without the parentheses the exit code is that of head, and standard error shows what a user
    // would see: the warnings and no word about the broken pipe.
    const TRunResult head = RunShell("marlo3d --write '" + big + "' | head -n 3");
    EXPECT_EQ(head.ExitCode, 0);
    EXPECT_EQ(head.Errors, warnings);

    // A picture written so, through a name that leads to the output, as well.
    const TRunResult picture = RunShell("cd '" + folder.Path() + "' && ln -s /dev/stdout s.png && " +
                                        "(sleep 1; marlo3d big.wrl --screenshot 0 s.png; echo \"exit $?\" >&2) | true");
    // Only the end is compared: the count of the warnings must still come before the exit status,
    // whatever else making a picture prints earlier.
    EXPECT_THAT(picture.Errors, testing::EndsWith(" (2 times)\nexit 141\n"));
    EXPECT_THAT(head.Output, testing::StartsWith("#X3D"));
}

TEST(Convert, AnArgumentThatNamesAFileIsThatFile)
{
    const TTemporaryFolder folder;
    // Each name would mean something else if it were taken for a URL: "ab:" would be a scheme,
    // "#2.wrl" a fragment, and "%25" an escaped percent sign, turning 50%25.wrl into 50%.wrl.
    for (const std::string name : {"ab:c.wrl", "part #2.wrl", "50%25.wrl"}) {
        folder.Write(name, "#VRML V2.0 utf8\nGroup {}");
        // Changing into the folder first lets the bare name be the argument. With a full path in
        // front, the colon would no longer stand where a URL has its scheme.
        const TRunResult result = RunShell("cd " + folder.Path() + "; marlo3d --write '" + name + "'");
        EXPECT_EQ(result.Errors, "");
        // The name must also come back unchanged in the metadata, neither escaped nor cut at the
        // "#".
        EXPECT_THAT(result.Output, HasSubstr("META \"source\" \"" + name + "\""));
    }
}

TEST(Convert, NeedsNoWritableHome)
{
    // No folder can be made below /dev/null, not even by root, so both places for settings are out
    // of reach whoever runs the test.
    const TRunResult result =
        RunShell("HOME=/dev/null XDG_CONFIG_HOME=/dev/null/config marlo3d --write '" + Example("table.wrl") + "'");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Errors, "");
    EXPECT_THAT(result.Output, HasSubstr("Shape {"));
}

TEST(Convert, MovesCorruptedSettingsAside)
{
    const TTemporaryFolder home;
    // Both rounds use the same folder. In the second, the name ending in 0 is already taken by the
    // first, so the file must be moved to the next number.
    for (const std::string number : {"0", "1"}) {
        // The text is well-formed XML but not settings, so parsing alone does not reveal that it
        // is of no use. It is written anew in each round because the run moves it away.
        home.Write("marlo3d/marlo3d.conf", "<X/>");
        EXPECT_EQ(
            RunShell("XDG_CONFIG_HOME=" + home.Path() + " marlo3d --write '" + Example("table.wrl") + "'").ExitCode, 0);
        // Finding the exact text under the new name shows that the file was moved as it was and
        // not replaced by fresh settings.
        EXPECT_EQ(home.Read("marlo3d/marlo3d.conf.corrupted." + number), "<X/>");
    }
    // The log is looked for in the same configuration folder, which shows that bad settings do not
    // keep the program from using that folder.
    EXPECT_THAT(home.Read("marlo3d/marlo3d.log"), StartsWith("Log for \"marlo3d\"."));
}

TEST(Convert, SaysThatAFileWasReadOnlyInPart)
{
    const TTemporaryFolder folder;
    // The last shape is never closed, while the group and the transform before it are complete and
    // must therefore reach the output.
    folder.Write("a.wrl", "#VRML V2.0 utf8\nGroup {} Transform { children Shape {} } Shape {");
    RunShell("gzip -c " + folder.Path("a.wrl") + " >" + folder.Path("packed.wrl"));
    for (const std::string name : {"a.wrl", "packed.wrl"}) {
        const TRunResult result = RunShell("marlo3d --write " + folder.Path(name));
        // A partly read file counts as a success: the message on standard error alone tells that
        // something is missing.
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_THAT(result.Output, HasSubstr("Group {\r\n}\r\nTransform {\r\n\tchildren Shape {"));
        // The message must appear exactly once, for the packed file too. If it is missing, first
        // is npos and first + 1 wraps round to 0, so the second search starts at the beginning,
        // finds nothing either, and only the first expectation fails.
        const size_t first = result.Errors.find("will skip the rest");
        EXPECT_NE(first, std::string::npos) << name;
        EXPECT_EQ(result.Errors.find("will skip the rest", first + 1), std::string::npos) << name;
    }
}

TEST(Convert, KeepsTheWholeGraphOfAModelTooBigToShow)
{
    const TTemporaryFolder folder;
    // Each level uses the one below it twice, so the shapes double with every step: G1 shows 2
    // boxes, G2 shows 4, and G40 shows 2 to the power of 40, over a million million. The file
    // itself has just 41 short definitions, and the writer must keep it so by writing references
    // and not copies.
    std::string text = "#X3D V4.0 utf8\nPROFILE Interchange\nDEF G0 Shape { geometry Box {} }\n";
    for (int level = 1; level <= 40; ++level)
        text += "DEF G" + std::to_string(level) + " Group { children [ USE G" + std::to_string(level - 1) + " USE G" +
                std::to_string(level - 1) + " ] }\n";
    const std::string converted = Converted(folder.Write("a.x3dv", text), "classic");
    // Both references to G39 have to remain, one after the other: merging the equal children would
    // change the graph.
    EXPECT_THAT(converted, HasSubstr("DEF G40 Group {\r\n\tchildren [\r\n\t\tUSE G39\r\n\t\tUSE G39"));
}

TEST(Convert, WritesVrml1OrInventorInTheClassicEncodingAsVrml1)
{
    // Under an X3D header, no reader would take these nodes.
    const TTemporaryFolder folder;
    for (const auto& [name, model] : {std::pair{"a.wrl", "#VRML V1.0 ascii\nSeparator { Cube {} }"},
                                      {"a.iv", "#Inventor V1.0 ascii\nSeparator { Cone { parts SIDES } }"}}) {
        const TRunResult result = RunShell("marlo3d --write " + folder.Write(name, model));
        EXPECT_EQ(result.ExitCode, 0) << name;
        EXPECT_THAT(result.Output, StartsWith("#VRML V1.0 ascii")) << name;
        EXPECT_THAT(result.Errors, HasSubstr("Converting VRML 1.0 or Inventor to X3D is not implemented: the model is "
                                             "written as VRML 1.0"))
            << name;

        // The name ends in .wrl for the Inventor model as well, since what was written is VRML 1.0
        // in both cases.
        const std::string again = folder.Write("again.wrl", result.Output);
        const TRunResult reread = RunShell("marlo3d --write " + again);
        // The comparison starts at the first Separator, as the text before it may differ between
        // the two passes.
        const std::string body = result.Output.substr(result.Output.find("Separator"));
        // Reading the output and writing it again must give the same nodes, which shows that the
        // program can read what it writes.
        EXPECT_THAT(reread.Output, EndsWith(body)) << name;
        // A node or field that the reader did not know would be reported here, even if it were
        // copied through unchanged.
        EXPECT_THAT(reread.Errors, Not(HasSubstr("Unknown"))) << name;
    }
}

TEST(Convert, KeepsWhatFollowsAUseThatNamesNothingOrItsOwnNode)
{
    // Such a USE was the end of a classic file, and of the whole XML one where it stood among the statements.
    const TTemporaryFolder folder;
    // Both models say the same in two encodings: G refers to itself, then to a name that is never
    // defined, and a third bad reference stands among the statements. The box comes before all of
    // these and the sphere after them, so finding both proves that reading went on past each one.
    const std::pair<std::string, std::string> models[] = {
        {"a.x3dv", "#X3D V3.3 utf8\nPROFILE Interchange\nDEF G Group { children [ Shape { geometry Box {} } USE G "
                   "USE Later ] }\nUSE Nothing\nShape { geometry Sphere {} }\n"},
        {"a.x3d", "<X3D version='3.3' profile='Interchange'><Scene><Group DEF='G'><Shape><Box/></Shape>"
                  "<Group USE='G'/><Group USE='Later'/></Group><Group USE='Nothing'/><Shape><Sphere/></Shape>"
                  "</Scene></X3D>"},
    };
    for (const auto& [name, model] : models) {
        const TRunResult result = RunShell("marlo3d --write " + folder.Write(name, model));
        EXPECT_EQ(result.ExitCode, 0) << name;
        EXPECT_THAT(result.Output, HasSubstr("Box")) << name;
        EXPECT_THAT(result.Output, HasSubstr("Sphere")) << name;
        EXPECT_THAT(result.Errors, HasSubstr("refers to the same node")) << name;
        EXPECT_THAT(result.Errors, HasSubstr("node name \"Nothing\" undefined")) << name;
        // This is the message of a file that was given up part of the way through, so it must not
        // appear when only single references are dropped.
        EXPECT_THAT(result.Errors, Not(HasSubstr("skip the rest"))) << name;
    }
}

TEST(Convert, SaysThatAFileEndsEarlyAndWhere)
{
    const TTemporaryFolder folder;
    // Two vertices of three 4-byte floats need 24 bytes. The case below supplies 20, so the data
    // stops inside the second vertex.
    const std::string plyHeader =
        "ply\nformat binary_little_endian 1.0\nelement vertex 2\nproperty float x\nproperty float y\n"
        "property float z\nend_header\n";
    // The 3DS text holds zero bytes, so its length of 6 is given explicitly; otherwise the string
    // would end at the first zero. After the two letters comes a little-endian length of 0x20, or
    // 32, which counts the 6 bytes of the chunk's own header. That leaves 26 bytes to read at byte
    // 6, where the file is already at its end.
    const std::pair<std::string, std::string> cases[] = {
        {folder.Write("empty.3ds", ""), "The file ends early: it has 0 bytes"},
        {folder.Write("short.3ds", std::string("MM\x20\0\0\0", 6)), "26 bytes are needed at byte 6, where 0 remain"},
        {folder.Write("short.ply", plyHeader + std::string(20, '\0')),
         "The file ends early: its PLY data stops after 20 bytes, in the element \"vertex\""},
    };
    for (const auto& [path, message] : cases) {
        const TRunResult result = RunShell("marlo3d --write '" + path + "'");
        EXPECT_EQ(result.ExitCode, 1) << path;
        EXPECT_THAT(result.Errors, HasSubstr(message)) << path;
    }
}

TEST(Convert, PlacesAnErrorInAnXmlAttributeOnTheLineOfTheFile)
{
    // The value's line ends were read as spaces, and its references as the characters that they stand for.
    const std::string model = "<X3D version='4.0' profile='Immersive'><Scene>\n<Shape><IndexedFaceSet>\n"
                              "<Coordinate point='0 0 0\n 1 0 0\n 1 x 1'/></IndexedFaceSet></Shape>\n"
                              "<Transform translation='1&#10;&#x1F600;&amp; q'/>\n</Scene></X3D>\n";
    std::string crlf;
    // The same model with two-character line ends must give the same lines and columns, so the
    // carriage return may count neither as a line nor as a column.
    for (const char c : model)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const TTemporaryFolder folder;
    for (const std::string& text : {model, crlf}) {
        const TRunResult result = RunShell("marlo3d --write '" + folder.Write("a.x3d", text) + "'");
        EXPECT_EQ(result.ExitCode, 0);
        // The bad "x" is the fourth character of the fifth line of the file, and the column given
        // is the one just after it.
        EXPECT_THAT(result.Errors, HasSubstr("\"point\" value: Error at line 5 column 5: Expected float number"));
        // The references count with the length they have in the file: "&#10;", "&#x1F600;" and
        // "&amp;" take 5, 9 and 5 columns from column 26 on, so the blank after them is column 45.
        // The line stays 6, as the referenced line feed does not begin a new line of the file.
        EXPECT_THAT(result.Errors, HasSubstr("\"translation\" value: Error at line 6 column 45: Expected float"));
    }
}

TEST(Convert, RefusesToWriteVrml1OrInventorAsXml)
{
    const TTemporaryFolder folder;
    for (const auto& [name, model] : {std::pair{"a.wrl", "#VRML V1.0 ascii\nSeparator { Cube {} }"},
                                      {"a.iv", "#Inventor V1.0 ascii\nSeparator { Cone { parts ALL } }"}}) {
        const std::string file = folder.Write(name, model);
        const TRunResult result = RunShell("marlo3d --write --write-encoding xml " + file);
        // Unlike the classic encoding, which falls back to VRML 1.0 with a warning, XML has no
        // form for these nodes, so the run fails and prints nothing that could pass for a model.
        EXPECT_EQ(result.ExitCode, 1) << name;
        EXPECT_EQ(result.Output, "") << name;
        // Named, among the messages of many conversions.
        EXPECT_EQ(result.Errors, "Error saving the scene: \"" + file +
                                     "\": Converting VRML 1.0 or Inventor to X3D is not implemented, and a VRML 1.0 or "
                                     "Inventor model cannot be written in the XML encoding. Write it in the classic "
                                     "encoding.\n")
            << name;
    }
}

TEST(Convert, WritesALightBrighterThanOneWithItsColourWithinOne)
{
    const TTemporaryFolder folder;
    std::string model = RunShell("cat '" + FixturePath("program/models/box.dae") + "'").Output;
    const std::string white = "<color>1 1 1</color>";
    // Only the first white colour is replaced. If the fixture no longer held this text, find would
    // return npos and replace would throw, so the test cannot go on with an unchanged model.
    model.replace(model.find(white), white.size(), "<color>3 1.5 0</color>");
    const std::string xml = Converted(folder.Write("bright.dae", model), "xml");
    // X3D keeps each part of a colour within 0 to 1, so the largest part becomes the intensity and
    // the others are divided by it: 3 1.5 0 turns into intensity 3 and colour 1 0.5 0. Multiplied
    // together they give the original light.
    EXPECT_THAT(
        xml, HasSubstr("<SpotLight DEF=\"Lamp\"\r\n\t\t\t\t\t\tcolor=\"1 0.5 0\"\r\n\t\t\t\t\t\tintensity=\"3\"\r\n"));
}

TEST(Convert, KeepsAnObjMaterialWithGreyColoursAndASharpHighlightWithinX3D)
{
    const TTemporaryFolder folder;
    // Kd and Ks have one number where three are usual, and it must serve for red, green and blue
    // alike. The material file has to exist before the model is converted, as the model refers to
    // it by name in the same folder.
    folder.Write("grey.mtl", "newmtl grey\nKd 0.5\nKs 0.25\nNs 500\n");
    const std::string xml = Converted(
        folder.Write("grey.obj", "mtllib grey.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl grey\nf 1 2 3\n"), "xml");
    EXPECT_THAT(xml, HasSubstr("diffuseColor=\"0.5 0.5 0.5\"\r\n"));
    // X3D allows a shininess from 0 to 1, so the exponent of 500 must end at the upper limit and
    // not beyond it.
    EXPECT_THAT(xml, HasSubstr("shininess=\"1\"\r\n"));
    EXPECT_THAT(xml, HasSubstr("specularColor=\"0.25 0.25 0.25\""));
}

/// Three meshes: a triangle, one whose buffer has no "uri" and so no data, and one with a morph target. The glTF
/// validator finds nothing wrong with it. `accessor` and `view` are the first accessor and buffer view.
std::string PartialGltf(const std::string& accessor = R"({"bufferView":0,"count":3})",
                        const std::string& view = R"({"buffer":0,"byteLength":36})")
{
    // Shared by all three accessors. Component type 5126 is a 32-bit float, so a VEC3 takes 12
    // bytes and the three points of an accessor take 36, the length of each default view.
    const std::string vectors = R"("componentType":5126,"type":"VEC3","min":[0,0,0],"max":[1,1,0])";
    // The closing brace of the given accessor is cut off so that the shared members can be added
    // to it. It must therefore end in the brace itself, with no blank after it, and have at least
    // one member of its own. The first and the third mesh both take their points from this
    // accessor, so a fault in it touches both.
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0,1,2]}],
        "nodes":[{"name":"Kept","mesh":0},{"name":"Empty","mesh":1},{"name":"Morphed","mesh":2}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]},{"primitives":[{"attributes":{"POSITION":1}}]},
            {"primitives":[{"attributes":{"POSITION":0},"targets":[{"POSITION":2}]}],"weights":[0.5]}],
        "accessors":[)" +
           accessor.substr(0, accessor.size() - 1) + "," + vectors + R"(},{"bufferView":1,"count":3,)" + vectors +
           R"(},{"bufferView":2,"count":3,)" + vectors + R"(}],
        "bufferViews":[)" +
           view + R"(,{"buffer":1,"byteLength":36},{"buffer":0,"byteLength":36}],
        "buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"},
            {"byteLength":36}]})";
}

TEST(Convert, LeavesOutOfAGltfWhatHasNoDataAndSaysSo)
{
    const TTemporaryFolder folder;
    const std::string model = folder.Write("partial.gltf", PartialGltf());
    const TRunResult result = RunShell("marlo3d --write " + model);
    EXPECT_EQ(result.ExitCode, 0);
    // The whole text is compared, so the mesh without data must cause exactly one warning and the
    // other two none.
    EXPECT_EQ(result.Errors,
              WarningsAbout(model, "Warning: glTF: /meshes/1/primitives/0 is left out: Invalid document: /accessors/1 "
                                   "reads /buffers/1, which has no data, as it has no \"uri\"\n"));
    EXPECT_THAT(result.Output, HasSubstr("point [\r\n"));
}

TEST(Convert, RefusesAGltfNamingWhatIsWrongAndWhy)
{
    const TTemporaryFolder folder;
    // Each case breaks one thing in the first accessor or view. In the second, the view claims 48
    // bytes, enough for 4 elements of 12, but the buffer behind it has 36, so the room is 36 / 12
    // = 3. In the third, the view starts at byte 40, already past the end of those 36 bytes.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {R"({"bufferView":5,"count":3})", R"({"buffer":0,"byteLength":36})",
         "Invalid GLTF document: /accessors/0/bufferView is 5, but there are 3 buffer views"},
        {R"({"bufferView":0,"count":4})", R"({"buffer":0,"byteLength":48})",
         "Invalid document: /accessors/0 needs 4 elements of 12 bytes, 12 bytes apart, from byte 0 of /bufferViews/0, "
         "which has room for 3 of them (its length is 48, and /buffers/0 holds 36 bytes)"},
        {R"({"bufferView":0,"count":3})", R"({"buffer":0,"byteLength":36,"byteOffset":40})",
         "Invalid document: /bufferViews/0 starts at byte 40 of /buffers/0, which holds 36 bytes"},
        {R"({"bufferView":0,"count":3})", R"({"buffer":0})",
         "Invalid GLTF document, missing \"byteLength\" field in /bufferViews/0"},
    };
    for (const auto& [accessor, view, message] : cases) {
        const TRunResult result =
            RunShell("marlo3d --write " + folder.Write("broken.gltf", PartialGltf(accessor, view)));
        EXPECT_EQ(result.ExitCode, 1) << message;
        EXPECT_THAT(result.Errors, HasSubstr(message));
    }
}

/// A triangle, indexed, under a parent node; the glTF validator finds nothing wrong with it.
const std::string TriangleGltf = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
    "nodes":[{"name":"Parent","children":[1]},{"name":"Kept","mesh":0,"translation":[0,0,1]}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0,"mode":4}]}],
    "materials":[{"doubleSided":true}],
    "accessors":[{"bufferView":0,"byteOffset":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
        {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}],
    "bufferViews":[{"buffer":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
    "buffers":[{"byteLength":44,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}]})";

TEST(Convert, NamesEachGltfMemberOfTheWrongKindAndRefusesOnlyWhatNeedsIt)
{
    const TTemporaryFolder folder;
    // The unchanged model must give no message at all, so that whatever is reported in the cases
    // below comes from the one member replaced there.
    EXPECT_EQ(RunShell("marlo3d --write " + folder.Write("triangle.gltf", TriangleGltf)).Errors, "");

    // One replacement in the triangle's text and its outcome. Message is the complete list of
    // warnings when ExitCode is 0, but only a part of the error text when it is 1.
    struct TCase {
        std::string Member, Replacement;
        int ExitCode;
        std::string Message;
    };
    // The cases with exit code 1 concern members without which the geometry or structure cannot be
    // read rightly; those with 0 cost only the member or part named. The limit in the second
    // message is 2 to the power of 53 less 1, up to which a double holds every whole number
    // exactly.
    const TCase cases[] = {
        {R"("count":3,"type":"VEC3")", R"("count":"3","type":"VEC3")", 1,
         "Invalid GLTF document: /accessors/0/count is not a whole number"},
        {R"("count":3,"type":"VEC3")", R"("count":1e20,"type":"VEC3")", 1,
         "Invalid GLTF document: /accessors/0/count is 100000000000000000000, which is more than 9007199254740991"},
        {R"("componentType":5123)", R"("componentType":5123.5)", 1,
         "Invalid GLTF document: /accessors/1/componentType is 5123.5, not a whole number"},
        {R"("byteLength":44)", R"("byteLength":"44")", 1,
         "Invalid GLTF document: /buffers/0/byteLength is not a whole number"},
        {R"("type":"SCALAR")", R"("type":5)", 1, "Invalid GLTF document: /accessors/1/type is not a text"},
        {R"("version":"2.0")", R"("version":2)", 1, "Invalid GLTF document: /asset/version is not a text"},
        {R"("children":[1])", R"("children":1)", 1, "Invalid GLTF document: /nodes/0/children is not an array"},
        {R"("translation":[0,0,1])", R"("matrix":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,1])", 1,
         "Invalid GLTF document: /nodes/1/matrix has 15 items, not 16"},

        // Without these the data would be read otherwise than the file means.
        {R"("byteOffset":0,)", R"("byteOffset":-4,)", 1,
         "Invalid GLTF document: /accessors/0/byteOffset is -4, which is less than 0"},
        {R"("bufferView":1,)", R"("bufferView":1.5,)", 1,
         "Invalid GLTF document: /accessors/1/bufferView is 1.5, not a whole number"},
        {R"("indices":1)", R"("indices":"1")", 1,
         "Invalid GLTF document: /meshes/0/primitives/0/indices is not a whole number"},
        {R"("mode":4)", R"("mode":300)", 1,
         "Invalid GLTF document: /meshes/0/primitives/0/mode is 300, which is more than 255"},

        {R"("mesh":0)", R"("mesh":{})", 0, "Warning: glTF: /nodes/1/mesh is not a whole number; it is left out\n"},
        {R"("mesh":0)", R"("mesh":-1)", 0,
         "Warning: glTF: /nodes/1/mesh is -1, which is less than 0; it is left out\n"},
        // A negative index that something needs is one more outside its list, as where it is used says.
        {R"("children":[1])", R"("children":[-1])", 0, "Warning: glTF: Node index invalid: -1\n"},
        {R"("POSITION":0)", R"("POSITION":-1)", 0,
         "Warning: glTF: /meshes/0/primitives/0 is left out: its POSITION is /accessors/-1, which the file does not "
         "have\n"},
        {R"("children":[1])", R"("children":["1"])", 0,
         "Warning: glTF: /nodes/0/children/0 is not a whole number; /nodes/0/children is left out\n"},
        {R"("translation":[0,0,1])", R"("translation":[0,"0",1])", 0,
         "Warning: glTF: /nodes/1/translation/1 is not a number; /nodes/1/translation is left out\n"},
        {R"("doubleSided":true)", R"("doubleSided":"yes")", 0,
         "Warning: glTF: /materials/0/doubleSided is not true or false; it is left out\n"},
        {R"("doubleSided":true)", R"("emissiveTexture":{"index":-1,"texCoord":"0"})", 0,
         "Warning: glTF: /materials/0/emissiveTexture/index is -1, which is less than 0; /materials/0/emissiveTexture "
         "is left out\n"},
        {R"("name":"Kept")", R"("name":7)", 0, "Warning: glTF: /nodes/1/name is not a text; it is left out\n"},
        {R"("scene":0)", R"("scene":"0")", 0,
         "Warning: glTF: /scene is not a whole number; it is left out\nWarning: glTF does not specify a default scene "
         "to render. We will import the 1st scene, if available.\n"},
    };
    for (const TCase& test : cases) {
        std::string model = TriangleGltf;
        // Just the first occurrence is replaced, so a Member must be long enough to pick its
        // target: "count":3 stands in both accessors, and only the "VEC3" after it selects the
        // first. A Member that occurs nowhere makes replace throw.
        model.replace(model.find(test.Member), test.Member.size(), test.Replacement);
        const std::string file = folder.Write("wrong.gltf", model);
        const TRunResult result = RunShell("marlo3d --write " + file);
        EXPECT_EQ(result.ExitCode, test.ExitCode) << test.Replacement;
        if (test.ExitCode == 0)
            EXPECT_EQ(result.Errors, WarningsAbout(file, test.Message));
        else
            EXPECT_THAT(result.Errors, HasSubstr(test.Message));
    }
}

TEST(Convert, WritesNoInfinityOrNaNThatAGltfHolds)
{
    const TTemporaryFolder folder;
    std::string model = TriangleGltf;
    // Works on whatever model holds at the time of the call, so the same helper serves again after
    // model is set back to the plain triangle further down.
    const auto replace = [&](const std::string& from, const std::string& to) {
        model.replace(model.find(from), from.size(), to);
    };
    // The second point is (1, NaN, infinity).
    replace("AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA=",
            "AAAAAAAAAAAAAAAAAACAPwAAwH8AAIB/AAAAAAAAgD8AAAAAAAABAAIAAAA=");
    // 1e39 is an ordinary double but exceeds the largest 32-bit float, about 3.4e38. A bound is
    // only a hint about the points, so it can be left out whole.
    replace(R"("max":[1,1,0])", R"("max":[1,1e39,0])");
    // The last number overflows a float as well, but here only that number is given up and the
    // other two are kept.
    replace(R"("translation":[0,0,1])", R"("translation":[0,2,-1e300])");

    const std::string file = folder.Write("infinite.gltf", model);
    const TRunResult result = RunShell("marlo3d --write " + file);
    EXPECT_EQ(result.ExitCode, 0);
    // Three places, three messages: the bound, the one number of the translation, and the two of
    // the second point, which are counted together for their accessor.
    EXPECT_EQ(result.Errors,
              WarningsAbout(file, "Warning: glTF: /accessors/0/max/1 is 1e+39, beyond the range of a 32-bit float; "
                                  "/accessors/0/max is left out\n"
                                  "Warning: glTF: 1 number of the file is infinite or not a number, and is read as "
                                  "0\n"
                                  "Warning: glTF: 2 numbers of /accessors/0 are infinite or not a number; they "
                                  "are read as 0\n"));
    // The second point keeps its 1, while its NaN and its infinity have become 0.
    EXPECT_THAT(result.Output, HasSubstr("1 0 0,"));
    // The translation keeps its other numbers, in either encoding.
    EXPECT_THAT(result.Output, HasSubstr("translation 0 2 0"));
    const TRunResult xml = RunShell("marlo3d --write --write-encoding xml " + file);
    EXPECT_EQ(xml.Errors, result.Errors);
    EXPECT_THAT(xml.Output, HasSubstr("translation=\"0 2 0\""));
    EXPECT_THAT(result.Output, testing::Not(testing::ContainsRegex("INF|NAN")));

    // Each bound is finite, but the width between them is not.
    model = TriangleGltf;
    // 3e38 fits into a float, but the width from -3e38 to 3e38 is 6e38, which does not. A size
    // worked out from these bounds would be infinite although both passed the check on single
    // numbers.
    replace(R"("min":[0,0,0],"max":[1,1,0])", R"("min":[-3e38,0,0],"max":[3e38,1,0])");
    const std::string output = Converted(folder.Write("wide.gltf", model), "classic");
    // With no finite size to give, the box is not written at all; Converted has already made sure
    // that this happens without a message.
    EXPECT_THAT(output, testing::Not(HasSubstr("bbox")));
}

TEST(Convert, ANumberOutOfRangeCostsItselfAloneInEitherEncoding)
{
    const TTemporaryFolder folder;
    // 1e400 is too large even for a double, 1e39 only for a float, and "nan" and "INF" are spelled
    // out, so each way of getting a number that is not finite is covered. The XML text below
    // describes the same scene, which lets one set of expectations serve both files.
    const std::string classic = folder.Write("far.x3dv", "#X3D V4.0 utf8\nPROFILE Interchange\n"
                                                         "Transform { translation 1e400 0 0 scale 2 2 2 }\n"
                                                         "Transform { translation 1 0 0 scale 1e39 1 1 }\n"
                                                         "DEF Kept Transform { translation 3 0 0 }\n"
                                                         "Transform { translation 5 nan 7 }\n"
                                                         "Shape { geometry PointSet { coord Coordinate { "
                                                         "point [1 2 3, 4 INF 6] } } }\n");
    const std::string xml = folder.Write("far.x3d", "<X3D profile='Interchange' version='4.0'><Scene>"
                                                    "<Transform translation='1e400 0 0' scale='2 2 2'/>"
                                                    "<Transform translation='1 0 0' scale='1e39 1 1'/>"
                                                    "<Transform DEF='Kept' translation='3 0 0'/>"
                                                    "<Transform translation='5 NaN 7'/><Shape><PointSet>"
                                                    "<Coordinate point='1 2 3, 4 INF 6'/></PointSet></Shape>"
                                                    "</Scene></X3D>");
    for (const std::string& file : {classic, xml}) {
        // No encoding is asked for, and the output is classic for the XML input too, so the
        // expected text is the same in both rounds.
        const TRunResult result = RunShell("marlo3d --write '" + file + "'");
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_THAT(result.Errors, Not(HasSubstr("skip the rest")));
        // A single value loses only the number too, which takes that of the default: 0 of a translation, 1 of a
        // scale.
        EXPECT_THAT(result.Errors, HasSubstr("1 number of the field \"translation\" is infinite or not a number, and "
                                             "is read as 0"));
        EXPECT_THAT(result.Errors, HasSubstr("1 number of the field \"scale\" is infinite or not a number, and keeps "
                                             "its default"));
        // A field equal to its default is not written. In the first transform 1e400 becomes 0, the
        // translation is 0 0 0 and vanishes while the scale stays; in the second 1e39 becomes 1,
        // the scale is 1 1 1 and vanishes while the translation stays. The named transform after
        // them shows that reading went on undisturbed.
        EXPECT_THAT(result.Output, HasSubstr("Transform {\r\n\tscale 2 2 2\r\n}\r\nTransform {\r\n\ttranslation 1 0 "
                                             "0\r\n}\r\nDEF Kept Transform {\r\n\ttranslation 3 0 0\r\n}\r\n"
                                             "Transform {\r\n\ttranslation 5 0 7\r\n}"));
        // A list loses only the number.
        EXPECT_THAT(result.Errors, HasSubstr("1 number of the field \"point\" is infinite or not a number, and is "
                                             "read as 0"));
        // The bad number is replaced in its place and not removed. Dropping it would shift the
        // numbers behind it and so change every later point of a list.
        EXPECT_THAT(result.Output, HasSubstr("\t\t\t\t1 2 3,\r\n\t\t\t\t4 0 6,\r\n"));
    }
}

} // namespace
} // namespace tarn
