#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace tarn {
namespace {

// The models kept with the project, in each format that the program reads and writes as X3D. A standard model uses
// nothing that the X3D standard lacks, so it is written as valid X3D with the engine's extensions allowed too; every
// model is written as valid X3D without them.
struct TModel {
    const char* Path;
    bool Standard;
};

const TModel Models[] = {
    {"../examples/lighthouse.x3d", true},      {"../examples/pyramid.x3dv", true},
    {"../examples/table.wrl", true},           {"raytracer/CornellBox.x3d", false},
    {"viewer/data/doubling-uses.x3dv", true},  {"program/models/box.dae", false},
    {"program/models/square.obj", true},       {"program/models/dancer.json", false},
    {"program/models/map.tmx", false},         {"program/models/quad.ply", true},
    {"program/models/red.png", false},         {"program/models/sheet.starling-xml", false},
    {"program/models/triangle.gltf", false},   {"program/models/skinned.gltf", false},
    {"program/models/triangle.stl", true},     {"program/models/north.x3d", true},
    {"program/models/wall.ifcjson", false},    {"program/data/pointer-sensors.x3dv", true},
    {"program/data/by-navigation.x3dv", true}, {"program/data/walk.x3dv", true},
    {"program/models/lines.gltf", true},
};

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

std::string Converted(const std::string& path, const std::string& options)
{
    const TRunResult result = RunShell("marlo3d " + Quoted(path) + " --write " + options);
    EXPECT_EQ(result.ExitCode, 0) << path << ": " << result.Errors;
    return result.Output;
}

// The schema lists the versions up to 4.0; a file of a later minor version is judged as a 4.0 file.
std::string AsVersion40(std::string xml)
{
    for (const std::string quote : {"\"", "'"}) {
        const std::string later = "version=" + quote + "4.1" + quote;
        if (const size_t at = xml.find(later); at != std::string::npos && at < xml.find("<head"))
            return xml.replace(at, later.size(), "version=" + quote + "4.0" + quote);
    }
    return xml;
}

std::string SceneOf(const std::string& xml)
{
    const size_t scene = xml.find("<Scene>");
    return scene == std::string::npos ? xml : xml.substr(scene);
}

/// The schema's objections to each file, none for a file that it accepts; all files checked in one run.
std::map<std::string, std::string> SchemaRefusals(const std::vector<std::string>& paths)
{
    std::string command = "xmllint --noout --schema " + Quoted(FixturePath("program/schema/x3d-4.0.xsd"));
    for (const std::string& path : paths)
        command += " " + Quoted(path);
    const TRunResult result = RunShell(command + " 2>&1");

    std::map<std::string, std::string> refusals;
    std::istringstream lines(result.Output);
    for (std::string line; std::getline(lines, line);)
        for (const std::string& path : paths)
            if (line.starts_with(path + ":") || line == path + " fails to validate")
                refusals[path] += line.substr(path.size()) + "\n";
    return refusals;
}

bool HasXmllint()
{
    return RunShell("command -v xmllint").ExitCode == 0;
}

TEST(Schema, EveryModelIsWrittenAsValidX3DThatSurvivesTheClassicEncoding)
{
    if (!HasXmllint())
        GTEST_SKIP() << "xmllint (Debian package libxml2-utils) is not installed: the written X3D is not validated";

    // What each checked file is: an input in the XML encoding, or a model written with the options.
    const TTemporaryFolder folder;
    std::map<std::string, std::string> checked;
    for (const auto& [model, standard] : Models) {
        const std::string path = FixturePath(model);
        if (standard && path.ends_with(".x3d"))
            checked[folder.Write("input-" + std::to_string(checked.size()) + ".x3d",
                                 AsVersion40(RunShell("cat " + Quoted(path)).Output))] =
                std::string(model) + " as it is";
        for (const std::string options : {"", "--no-x3d-extensions"}) {
            const std::string xml = Converted(path, "--write-encoding xml " + options);
            if (standard || !options.empty())
                checked[folder.Write("written-" + std::to_string(checked.size()) + ".x3d", AsVersion40(xml))] =
                    std::string(model) + " written " + options;
            const std::string classic =
                Converted(folder.Write("classic.x3d", xml), "--write-encoding classic " + options);
            EXPECT_EQ(SceneOf(Converted(folder.Write("classic.x3dv", classic), "--write-encoding xml " + options)),
                      SceneOf(xml))
                << model << " " << options;
        }
    }

    std::vector<std::string> paths;
    for (const auto& [path, what] : checked)
        paths.push_back(path);
    for (const auto& [path, refusal] : SchemaRefusals(paths))
        ADD_FAILURE() << checked[path] << " is refused by the schema:" << refusal;
}

TEST(Schema, SingleValuesAreWrittenAsTheirFileGaveThemAndStayWithinTheSchemasBounds)
{
    if (!HasXmllint())
        GTEST_SKIP() << "xmllint (Debian package libxml2-utils) is not installed: the written X3D is not validated";

    // A single-precision value written with the digits of its double is just above the bound of a right angle.
    const TTemporaryFolder folder;
    const std::string model = folder.Write("spot.wrl", "#VRML V2.0 utf8\n"
                                                       "SpotLight { cutOffAngle 1.570796 beamWidth 1.570796 }\n"
                                                       "Shape { appearance Appearance { material Material {\n"
                                                       "  diffuseColor 0.8 0.1 0.3 transparency 0.8 } }\n"
                                                       "  geometry Box { size 0.8 0.8 0.8 } }");
    const std::string xml = Converted(model, "--write-encoding xml");
    EXPECT_THAT(xml, testing::HasSubstr(R"(beamWidth="1.570796")"));
    EXPECT_THAT(xml, testing::HasSubstr(R"(diffuseColor="0.8 0.1 0.3")"));
    EXPECT_THAT(xml, testing::HasSubstr(R"(transparency="0.8")"));
    EXPECT_THAT(xml, testing::HasSubstr(R"(size="0.8 0.8 0.8")"));

    const std::string path = folder.Write("spot.x3d", AsVersion40(xml));
    for (const auto& [refused, refusal] : SchemaRefusals({path}))
        ADD_FAILURE() << "The schema refuses the light:" << refusal;
}

/// The pixels of a picture of the model that are nearly of the colour.
size_t PixelsOf(const std::string& model, const std::array<int, 3>& colour)
{
    const TTemporaryFolder folder;
    const TRunResult result = RunShell("marlo3d " + Quoted(model) + " --geometry 200x100 --screenshot 0 " +
                                       Quoted(folder.Path("picture.png")));
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    RegisterImages();
    const std::unique_ptr<TTarnImage> picture = LoadImage(folder.Path("picture.png"));
    size_t count = 0;
    for (int y = 0; y < static_cast<int>(picture->Height()); ++y)
        for (int x = 0; x < static_cast<int>(picture->Width()); ++x) {
            const uint8_t* pixel = picture->PixelPtr(x, y);
            count +=
                std::abs(pixel[0] - colour[0]) + std::abs(pixel[1] - colour[1]) + std::abs(pixel[2] - colour[2]) < 30;
        }
    return count;
}

TEST(Schema, AnX3D4FileIsReadWholeAndItsStandardFieldsAreKeptInBothEncodings)
{
    // Fields that X3D 4 gave nodes of earlier versions, on several kinds of node; the hidden group and the shape that
    // casts no shadow are drawn as the standard says, the rest draws as before.
    const TTemporaryFolder folder;
    const std::string classic = folder.Write("fields.x3dv", R"(#X3D V4.0 utf8
PROFILE Full
Viewpoint { position 0 0 8 viewAll TRUE }
NavigationInfo { headlight FALSE }
Shape { castShadow FALSE bboxDisplay TRUE
  appearance Appearance { material UnlitMaterial { emissiveColor 1 0 0 } texture ImageTexture { load FALSE } }
  geometry Box {} }
StaticGroup { visible FALSE children Transform { translation -3 0 0 children Shape {
  appearance Appearance { material UnlitMaterial { emissiveColor 0 0 1 } } geometry Box {} } } }
HAnimHumanoid { bboxDisplay TRUE }
LinePickSensor { matchCriterion "MATCH_EVERY" }
Script { description "nothing to do" autoRefresh 5 }
Transform { translation 3 0 0 children Shape {
  appearance Appearance { material UnlitMaterial { emissiveColor 0 1 0 } } geometry Box {} } }
)");
    const std::vector<std::string> kept = {"viewAll", "castShadow",     "bboxDisplay", "load",
                                           "visible", "matchCriterion", "description", "autoRefresh"};

    const std::string written = Converted(classic, "");
    const std::string xml = folder.Write("fields.x3d", Converted(classic, "--write-encoding xml"));
    const std::string again = Converted(xml, "--write-encoding classic");
    const std::string xmlText = RunShell("cat " + Quoted(xml)).Output;
    for (const std::string& field : kept) {
        EXPECT_THAT(written, testing::HasSubstr("\t" + field + " ")) << field;
        EXPECT_THAT(xmlText, testing::HasSubstr("\t" + field + "=")) << field;
    }
    EXPECT_EQ(again.substr(again.find("Viewpoint")), written.substr(written.find("Viewpoint")));

    for (const std::string& model : {classic, xml}) {
        SCOPED_TRACE(model);
        EXPECT_GT(PixelsOf(model, {255, 0, 0}), 100u);
        EXPECT_GT(PixelsOf(model, {0, 255, 0}), 100u);
        EXPECT_EQ(PixelsOf(model, {0, 0, 255}), 0u);
    }

    // One warning for each field that nothing here acts on, naming it; not for those that are applied.
    const std::string errors = RunShell("marlo3d " + Quoted(classic) + " --write 2>&1 >/dev/null").Output;
    EXPECT_THAT(errors, testing::HasSubstr("\"Shape.bboxDisplay\""));
    EXPECT_THAT(errors, testing::HasSubstr("\"Script.autoRefresh\""));
    EXPECT_THAT(errors, testing::Not(testing::HasSubstr("castShadow")));
    EXPECT_THAT(errors, testing::Not(testing::HasSubstr("visible")));

    if (!HasXmllint())
        GTEST_SKIP() << "xmllint (Debian package libxml2-utils) is not installed: the written X3D is not validated";
    for (const auto& [refused, refusal] : SchemaRefusals({xml}))
        ADD_FAILURE() << "refused by the schema:" << refusal;
}

} // namespace
} // namespace tarn
