#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <functional>

// Models of other formats, as the program shows and converts them.

namespace tarn {
namespace {

using testing::HasSubstr;
using testing::Not;

using TRgb = std::array<int, 3>;

struct TPicture {
    std::unique_ptr<TTarnImage> Image;
    std::string Errors;

    TRgb At(int x, int y) const
    {
        const uint8_t* pixel = Image->PixelPtr(x, y);
        return {pixel[0], pixel[1], pixel[2]};
    }
    TRgb Middle() const { return At(int(Image->Width() / 2), int(Image->Height() / 2)); }

    /// The width and the height of what is drawn: of the pixels that differ from the top left corner.
    std::pair<int, int> DrawnSize() const
    {
        const TRgb background = At(0, 0);
        int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
        for (int y = 0; y < int(Image->Height()); ++y)
            for (int x = 0; x < int(Image->Width()); ++x)
                if (At(x, y) != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? std::pair{0, 0} : std::pair{right - left + 1, bottom - top + 1};
    }
};

TPicture PictureOf(const TTemporaryFolder& folder, const std::string& name)
{
    const TRunResult result = RunShell("cd '" + folder.Path() + "' && LP_NUM_THREADS=4 marlo3d '" + name +
                                       "' --geometry 400x300 --screenshot 0 picture.png");
    EXPECT_EQ(result.ExitCode, 0) << name << ": " << result.Errors;
    RegisterImages();
    return {LoadImage(folder.Path("picture.png")), result.Errors};
}

TRunResult Converted(const std::string& path)
{
    return RunShell("marlo3d '" + path + "' --write");
}

bool IsRed(const TRgb& color)
{
    return color[0] > 100 && color[0] > 2 * color[1] && color[0] > 2 * color[2];
}

// ---------------------------------------------------------------------------------------------------------------------
// Collada

/// A box of half sizes `size` with the geometry id "box". `vertexInputs` and `inputs` are added to the <vertices> and
/// to the triangles; `indexes(corner)` gives the integers of each corner after its point.
std::string ColladaBox(const std::array<float, 3>& size, const std::string& vertexInputs = {},
                       const std::string& inputs = {}, const std::function<std::string(int)>& indexes = {})
{
    std::string points;
    for (int i = 0; i < 8; ++i)
        for (int axis = 0; axis < 3; ++axis)
            points += std::to_string((i >> axis & 1 ? 1 : -1) * size[axis]) + " ";
    static constexpr int Quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    std::string p;
    int corner = 0;
    for (const auto& quad : Quads)
        for (const int i : {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]}) {
            p += std::to_string(i) + " " + (indexes ? indexes(corner) + " " : "");
            ++corner;
        }
    return "<geometry id='box'><mesh>"
           "<source id='points'><float_array id='pa' count='24'>" +
           points +
           "</float_array><technique_common><accessor source='#pa' count='8' stride='3'>"
           "<param name='X' type='float'/><param name='Y' type='float'/><param name='Z' type='float'/>"
           "</accessor></technique_common></source>"
           "<vertices id='v'><input semantic='POSITION' source='#points'/>" +
           vertexInputs + "</vertices><triangles count='12'><input semantic='VERTEX' source='#v' offset='0'/>" +
           inputs + "<p>" + p + "</p></triangles></mesh></geometry>";
}

/// The geometry with one more source.
std::string WithSource(std::string geometry, const std::string& source)
{
    return geometry.insert(geometry.find("<mesh>") + 6, source);
}

/// A source "colors" of `count` colours, all red.
std::string ColladaRed(int count)
{
    std::string numbers;
    for (int i = 0; i < count; ++i)
        numbers += "1 0 0 ";
    return "<source id='colors'><float_array id='ca' count='" + std::to_string(3 * count) + "'>" + numbers +
           "</float_array><technique_common><accessor source='#ca' count='" + std::to_string(count) +
           "' stride='3'><param name='R' type='float'/><param name='G' type='float'/><param name='B' type='float'/>"
           "</accessor></technique_common></source>";
}

std::string Collada(const std::string& asset, const std::string& geometries, const std::string& nodes,
                    const std::string& more = {})
{
    return "<?xml version='1.0'?>\n<COLLADA xmlns='http://www.collada.org/2005/11/COLLADASchema' version='1.4.1'>"
           "<asset>" +
           asset + "</asset><library_geometries>" + geometries + "</library_geometries>" + more +
           "<library_visual_scenes><visual_scene id='scene'>" + nodes +
           "</visual_scene></library_visual_scenes><scene><instance_visual_scene url='#scene'/></scene></COLLADA>";
}

const std::string BoxNode = "<node id='post'><instance_geometry url='#box'/></node>";

TEST(ImportedModels, ColladaModelsStandOnTheirUpAxis)
{
    const TTemporaryFolder folder;
    const std::pair<std::string, std::array<float, 3>> cases[] = {
        {"<up_axis>Z_UP</up_axis>", {0.1f, 0.1f, 1}},
        {"<up_axis>X_UP</up_axis>", {1, 0.1f, 0.1f}},
        {"<up_axis>Y_UP</up_axis>", {0.1f, 1, 0.1f}},
        {"", {0.1f, 1, 0.1f}},
    };
    for (const auto& [asset, size] : cases) {
        folder.Write("post.dae", Collada(asset, ColladaBox(size), BoxNode));
        const auto [width, height] = PictureOf(folder, "post.dae").DrawnSize();
        EXPECT_GT(height, 3 * width) << asset;
    }
}

TEST(ImportedModels, ColladaModelsAreScaledFromTheirUnitToMetres)
{
    const TTemporaryFolder folder;
    const std::string inches = Converted(folder.Write("inches.dae", Collada("<unit meter='0.0254' name='inch'/>",
                                                                            ColladaBox({1, 1, 1}), BoxNode)))
                                   .Output;
    EXPECT_THAT(inches, HasSubstr("scale 0.0254 0.0254 0.0254"));

    for (const std::string unit : {"<unit meter='0,01'/>", "<unit meter='-1'/>"}) {
        const TRunResult result = Converted(folder.Write("bad.dae", Collada(unit, ColladaBox({1, 1, 1}), BoxNode)));
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_THAT(result.Errors, HasSubstr("Invalid length of the unit")) << unit;
        EXPECT_THAT(result.Output, Not(HasSubstr("scale"))) << unit;
    }
}

TEST(ImportedModels, ColladaInstancesOfNodesOfTheVisualSceneGiveThoseNodes)
{
    const TTemporaryFolder folder;
    const std::string left = "<node id='left'><translate>-3 0 0</translate><instance_geometry url='#box'/></node>";
    const std::string right = "<node id='right'><translate>6 0 0</translate><instance_node url='#left'/></node>";
    for (const std::string& nodes : {left + right, right + left}) {
        folder.Write("two.dae", Collada("", ColladaBox({1, 1, 1}), nodes));
        const TPicture picture = PictureOf(folder, "two.dae");
        EXPECT_THAT(picture.Errors, Not(HasSubstr("instantiates")));
        EXPECT_EQ(picture.Middle(), picture.At(0, 0)) << "nothing lies between the two boxes";
        const auto [width, height] = picture.DrawnSize();
        EXPECT_GT(width, 2 * height);
    }
}

TEST(ImportedModels, ColladaNodesThatInstanceTheirOwnAncestorsAreLeftOutWithAWarning)
{
    const TTemporaryFolder folder;
    const std::string box = "<instance_geometry url='#box'/>";
    // The second keeps the instance that does not close the loop.
    const std::pair<std::string, std::string> cases[] = {
        {"<node id='a'>" + box + "<node id='b'><instance_node url='#a'/></node></node>",
         "DEF b Transform {\r\n\t\t\t\t}"},
        {"<node id='a'>" + box + "<instance_node url='#b'/></node><node id='b'><instance_node url='#a'/></node>",
         "DEF b Transform {\r\n\t\t\t\tchildren USE a"},
    };
    for (const auto& [nodes, written] : cases) {
        const TRunResult result = Converted(folder.Write("cycle.dae", Collada("", ColladaBox({1, 1, 1}), nodes)));
        EXPECT_EQ(result.ExitCode, 0) << nodes;
        EXPECT_THAT(result.Errors, HasSubstr("instantiates itself")) << nodes;
        EXPECT_THAT(result.Output, HasSubstr(written)) << nodes;
    }
}

TEST(ImportedModels, ColladaColoursOfVerticesColourTheFaces)
{
    const TTemporaryFolder folder;
    const std::string withVertices =
        WithSource(ColladaBox({1, 1, 1}, "<input semantic='COLOR' source='#colors'/>"), ColladaRed(8));
    const std::string withCorners =
        WithSource(ColladaBox({1, 1, 1}, {}, "<input semantic='COLOR' source='#colors' offset='1'/>",
                              [](int corner) { return std::to_string(corner % 2); }),
                   ColladaRed(2));
    for (const std::string& geometry : {withVertices, withCorners}) {
        folder.Write("red.dae", Collada("", geometry, BoxNode));
        EXPECT_TRUE(IsRed(PictureOf(folder, "red.dae").Middle())) << geometry;
    }
}

TEST(ImportedModels, ColladaAnimationsThatAreNotReadAreSaidOnce)
{
    const TTemporaryFolder folder;
    const std::string animations = "<library_animations><animation id='a'/><animation id='b'/></library_animations>";
    const TRunResult result =
        Converted(folder.Write("moving.dae", Collada("", ColladaBox({1, 1, 1}), BoxNode, animations)));
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_THAT(result.Errors, HasSubstr("2 animations (<animation>) are not read"));
    EXPECT_EQ(result.Errors.find("not read"), result.Errors.rfind("not read"));
}

} // namespace
} // namespace tarn
