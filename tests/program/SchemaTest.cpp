#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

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

} // namespace
} // namespace tarn
