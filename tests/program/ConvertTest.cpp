#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

std::string Example(const std::string& name)
{
    return FixturePath("../examples/" + name);
}

std::string Converted(const std::string& path, const std::string& encoding)
{
    const TRunResult result = RunShell("marlo3d '" + path + "' --write --write-encoding " + encoding);
    EXPECT_EQ(result.ExitCode, 0) << path;
    EXPECT_EQ(result.Errors, "");
    return result.Output;
}

std::string SceneOf(const std::string& xml)
{
    return xml.substr(xml.find("<Scene>"));
}

TEST(Convert, WritesClassicX3DAndNothingElseToStandardOutput)
{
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
    for (const std::string name : {"lighthouse.x3d", "pyramid.x3dv", "table.wrl"}) {
        const std::string xml = Converted(Example(name), "XML");
        const std::string classic = Converted(folder.Write("a.x3d", xml), "classic");
        EXPECT_THAT(xml, HasSubstr("<Shape"));
        EXPECT_EQ(SceneOf(Converted(folder.Write("b.x3dv", classic), "xml")), SceneOf(xml));
    }
}

TEST(Convert, UnpacksGzipWhateverTheName)
{
    const TTemporaryFolder folder;
    for (const auto& [source, packed] :
         {std::pair{"table.wrl", "a.wrl"}, {"lighthouse.x3d", "a.x3d.gz"}, {"lighthouse.x3d", "a.x3d"}}) {
        RunShell("gzip -c '" + Example(source) + "' >" + folder.Path(packed));
        EXPECT_EQ(SceneOf(Converted(folder.Path(packed), "xml")), SceneOf(Converted(Example(source), "xml")));
    }
}

TEST(Convert, FailuresGiveAMessageAndExitCodeOne)
{
    const TTemporaryFolder folder;
    const std::pair<std::string, std::string> cases[] = {
        {folder.Path("missing.x3d"), "missing.x3d"},
        {folder.Write("model.unheard", ""), "Unrecognized file type"},
        {folder.Write("cut.x3d", "<X3D><Scene>"), "Error when reading XML"},
        {"'" + Example("table.wrl") + "' >/dev/full", "No space left"},
        {"'" + Example("table.wrl") + "' >&-", "Bad file descriptor"},
    };
    for (const auto& [arguments, message] : cases) {
        const TRunResult result = RunShell("marlo3d --write " + arguments);
        EXPECT_EQ(result.ExitCode, 1) << arguments;
        EXPECT_EQ(result.Output, "");
        EXPECT_THAT(result.Errors, HasSubstr(message));
    }
}

TEST(Convert, APipeClosedBeforeTheModelIsWrittenGivesAMessageAndExitCodeOne)
{
    const TRunResult result =
        RunShell("(sleep 1; marlo3d --write '" + Example("table.wrl") + "'; echo \"exit $?\" >&2) | true");
    EXPECT_THAT(result.Errors, testing::AllOf(HasSubstr("Broken pipe"), testing::EndsWith("exit 1\n")));
}

TEST(Convert, AnArgumentThatNamesAFileIsThatFile)
{
    const TTemporaryFolder folder;
    for (const std::string name : {"ab:c.wrl", "part #2.wrl", "50%25.wrl"}) {
        folder.Write(name, "#VRML V2.0 utf8\nGroup {}");
        const TRunResult result = RunShell("cd " + folder.Path() + "; marlo3d --write '" + name + "'");
        EXPECT_EQ(result.Errors, "");
        EXPECT_THAT(result.Output, HasSubstr("META \"source\" \"" + name + "\""));
    }
}

TEST(Convert, NeedsNoWritableHome)
{
    const TRunResult result =
        RunShell("HOME=/dev/null XDG_CONFIG_HOME=/dev/null/config marlo3d --write '" + Example("table.wrl") + "'");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Errors, "");
    EXPECT_THAT(result.Output, HasSubstr("Shape {"));
}

TEST(Convert, MovesCorruptedSettingsAside)
{
    const TTemporaryFolder home;
    for (const std::string number : {"0", "1"}) {
        home.Write("marlo3d/marlo3d.conf", "<X/>");
        EXPECT_EQ(
            RunShell("XDG_CONFIG_HOME=" + home.Path() + " marlo3d --write '" + Example("table.wrl") + "'").ExitCode, 0);
        EXPECT_EQ(home.Read("marlo3d/marlo3d.conf.corrupted." + number), "<X/>");
    }
    EXPECT_THAT(home.Read("marlo3d/marlo3d.log"), StartsWith("Log for \"marlo3d\"."));
}

TEST(Convert, SaysThatAFileWasReadOnlyInPart)
{
    const TTemporaryFolder folder;
    folder.Write("a.wrl", "#VRML V2.0 utf8\nGroup {} Transform { children Shape {} } Shape {");
    RunShell("gzip -c " + folder.Path("a.wrl") + " >" + folder.Path("packed.wrl"));
    for (const std::string name : {"a.wrl", "packed.wrl"}) {
        const TRunResult result = RunShell("marlo3d --write " + folder.Path(name));
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_THAT(result.Output, HasSubstr("Group {\r\n}\r\nTransform {\r\n\tchildren Shape {"));
        const size_t first = result.Errors.find("will skip the rest");
        EXPECT_NE(first, std::string::npos) << name;
        EXPECT_EQ(result.Errors.find("will skip the rest", first + 1), std::string::npos) << name;
    }
}

TEST(Convert, KeepsTheWholeGraphOfAModelTooBigToShow)
{
    const TTemporaryFolder folder;
    std::string text = "#X3D V4.0 utf8\nPROFILE Interchange\nDEF G0 Shape { geometry Box {} }\n";
    for (int level = 1; level <= 40; ++level)
        text += "DEF G" + std::to_string(level) + " Group { children [ USE G" + std::to_string(level - 1) + " USE G" +
                std::to_string(level - 1) + " ] }\n";
    const std::string converted = Converted(folder.Write("a.x3dv", text), "classic");
    EXPECT_THAT(converted, HasSubstr("DEF G40 Group {\r\n\tchildren [\r\n\t\tUSE G39\r\n\t\tUSE G39"));
}

TEST(Convert, SaysThatVrml1HasNoX3DForm)
{
    const TTemporaryFolder folder;
    const TRunResult result = RunShell("marlo3d --write " + folder.Write("a.wrl", "#VRML V1.0 ascii\nCube {}"));
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_THAT(result.Output, HasSubstr("Cube {"));
    EXPECT_THAT(result.Errors, HasSubstr("Converting VRML 1.0 or Inventor to X3D is not implemented"));
}

TEST(Convert, SaysThatAFileEndsEarlyAndWhere)
{
    const TTemporaryFolder folder;
    const std::string plyHeader =
        "ply\nformat binary_little_endian 1.0\nelement vertex 2\nproperty float x\nproperty float y\n"
        "property float z\nend_header\n";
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

TEST(Convert, RefusesToWriteVrml1OrInventorAsXml)
{
    const TTemporaryFolder folder;
    for (const auto& [name, model] : {std::pair{"a.wrl", "#VRML V1.0 ascii\nSeparator { Cube {} }"},
                                      {"a.iv", "#Inventor V1.0 ascii\nSeparator { Cone { parts ALL } }"}}) {
        const TRunResult result = RunShell("marlo3d --write --write-encoding xml " + folder.Write(name, model));
        EXPECT_EQ(result.ExitCode, 1) << name;
        EXPECT_EQ(result.Output, "") << name;
        EXPECT_EQ(result.Errors, "Converting VRML 1.0 or Inventor to X3D is not implemented, and a VRML 1.0 or "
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
    model.replace(model.find(white), white.size(), "<color>3 1.5 0</color>");
    const std::string xml = Converted(folder.Write("bright.dae", model), "xml");
    EXPECT_THAT(
        xml, HasSubstr("<SpotLight DEF=\"Lamp\"\r\n\t\t\t\t\t\tcolor=\"1 0.5 0\"\r\n\t\t\t\t\t\tintensity=\"3\"\r\n"));
}

TEST(Convert, KeepsAnObjMaterialWithGreyColoursAndASharpHighlightWithinX3D)
{
    const TTemporaryFolder folder;
    folder.Write("grey.mtl", "newmtl grey\nKd 0.5\nKs 0.25\nNs 500\n");
    const std::string xml = Converted(
        folder.Write("grey.obj", "mtllib grey.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl grey\nf 1 2 3\n"), "xml");
    EXPECT_THAT(xml, HasSubstr("diffuseColor=\"0.5 0.5 0.5\"\r\n"));
    EXPECT_THAT(xml, HasSubstr("shininess=\"1\"\r\n"));
    EXPECT_THAT(xml, HasSubstr("specularColor=\"0.25 0.25 0.25\""));
}

/// Three meshes: a triangle, one whose buffer has no "uri" and so no data, and one with a morph target. The glTF
/// validator finds nothing wrong with it. `accessor` and `view` are the first accessor and buffer view.
std::string PartialGltf(const std::string& accessor = R"({"bufferView":0,"count":3})",
                        const std::string& view = R"({"buffer":0,"byteLength":36})")
{
    const std::string vectors = R"("componentType":5126,"type":"VEC3","min":[0,0,0],"max":[1,1,0])";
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
    const TRunResult result = RunShell("marlo3d --write " + folder.Write("partial.gltf", PartialGltf()));
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Errors, "Warning: glTF: /meshes/1/primitives/0 is left out: Invalid document: /accessors/1 reads "
                             "/buffers/1, which has no data, as it has no \"uri\"\n"
                             "Warning: glTF: Morph targets are not applied: /meshes/2 is shown in its base shape, "
                             "whatever its weights\n");
    EXPECT_THAT(result.Output, HasSubstr("point [\r\n"));
}

TEST(Convert, RefusesAGltfNamingWhatIsWrongAndWhy)
{
    const TTemporaryFolder folder;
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

} // namespace
} // namespace tarn
