/*
 * Checks the InstantReality extension nodes: the size and place of geometry, the closed teapot
 * mesh, the events of a toggler, the output of a logger, and a surface shader used in place of a
 * material. Most models are parsed from classic text, and a search returns a node with the state
 * in which it was found. Events are sent by hand with made-up times, and listeners or log text
 * show what came out.
 */
#include "base/Guards.h"
#include "base/Log.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/instantreality/InstantRealityNodes.h"
#include "x3d/nodes/instantreality/TeapotMesh.h"
#include "x3d/nodes/texturing/AbstractTextureNode.h"
#include "x3d/support/Listener.h"
#include "x3d/support/ModelText.h"

#include <filesystem>
#include <set>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(InstantReality, GeometryIsSizedAndPlaced)
{
    const auto root = ModelFromText(ClassicFile(R"(
        MatrixTransform { matrix 1 0 0 0  0 1 0 0  0 0 1 0  10 0 0 1 children Shape { geometry Teapot { size 6 3 3 } } }
        Shape { geometry Plane { size 4 2 } })"));

    // The value call throws when nothing is found, which ends the test before the node is used.
    const auto teapot = TryFindNodeState<TTeapotNode>(*root).value();
    const TBox3D box = teapot.Node->BoundingBox(teapot.State, {});
    // The last four numbers of the matrix are the translation. The box is measured in the found
    // state, so it includes that move.
    EXPECT_THAT(box.Center(), IsNear(Vector3(10, 0, 0)));
    // Only X reaches the size asked for; Y and Z stay within their 3.
    EXPECT_THAT(box.Size(), IsNear(Vector3(6, 1.4714346f, 1.8684298f)));

    const auto plane = TryFindNodeState<TPlaneNode>(*root).value();
    EXPECT_THAT(plane.Node->BoundingBox(plane.State, {}).Size(), IsNear(Vector3(4, 2, 0)));
}

TEST(InstantReality, ManifoldTeapotIsClosedAndFacesOutwards)
{
    const TTeapotMesh& mesh = TeapotMesh(true);
    std::set<std::pair<int32_t, int32_t>> edges;
    float volume = 0;
    ForEachIndexRun(mesh.CoordIndex, [&](const TCoordRange& face) {
        // The remainder joins the last corner to the first, so the closing edge of the face is
        // counted too.
        const auto index = [&](uint32_t corner) { return mesh.CoordIndex[face.Begin + corner % face.Count()]; };
        const auto point = [&](uint32_t corner) { return mesh.Points.at(index(corner)); };
        for (uint32_t corner = 0; corner < face.Count(); ++corner) {
            // Two faces that agree on their winding cross a shared edge in opposite directions.
            // The same direction twice means that a face is flipped or that more than two faces
            // meet there.
            EXPECT_TRUE(edges.emplace(index(corner), index(corner + 1)).second);
            // Adds the signed volumes of tetrahedra between the origin and a fan of triangles from
            // corner 0. The first and last terms repeat point 0 and are zero.
            volume += DotProduct(point(0), CrossProduct(point(corner), point(corner + 1))) / 6;
        }
    });

    // An edge without its reverse would be the rim of a hole. An empty mesh would pass this check,
    // but not the one on the volume.
    EXPECT_TRUE(std::ranges::all_of(edges, [&](auto edge) { return edges.contains({edge.second, edge.first}); }));
    // The sum is positive only when the faces wind counter-clockwise as seen from outside.
    EXPECT_GT(volume, 2);
}

TEST(InstantReality, TogglerReportsEachChangeOnce)
{
    const auto toggler = MakeNode<TTogglerNode>();
    std::string heard;
    const TListener changed(toggler->EventChanged, [&](auto&, auto&) { heard += "changed "; });
    const TListener on(toggler->EventOn, [&](auto&, auto&) { heard += "on"; });
    const TListener off(toggler->EventOff, [&](auto&, auto&) { heard += "off"; });
    const auto send = [&](std::string_view event, bool value) {
        toggler->AnyEvent(event).Send(TSFBool(value), {1});
        EXPECT_NE(toggler->Status(), toggler->NotStatus());
        // Hands over what was heard and clears it, so each call reports on its own event alone.
        return std::exchange(heard, {});
    };

    EXPECT_EQ(send("set_status", false), "");
    // The values sent to toggle, set and reset do not matter: set turns the node on even when
    // given FALSE. Setting a state it already has is silent, and "changed" comes before "on" or
    // "off".
    EXPECT_EQ(send("toggle", false), "changed on");
    EXPECT_EQ(send("set", false), "");
    EXPECT_EQ(send("set_notStatus", true), "changed off");
    EXPECT_EQ(send("set", false), "changed on");
    EXPECT_EQ(send("reset", true), "changed off");

    toggler->SetEnabled(false);
    EXPECT_EQ(send("toggle", true) + send("set_status", true), "");
}

TEST(InstantReality, LoggerKeepsItsFileInTheCurrentDirectory)
{
    const TTemporaryFolder folder;
    const auto before = std::filesystem::current_path();
    // Destroyed before the folder, as locals go in reverse order, so the process has left the
    // folder by the time that is removed.
    const TScopeExit goBack([&] { std::filesystem::current_path(before); });
    std::filesystem::current_path(folder.Path());

    const auto root = ModelFromText(ClassicFile(R"(
        DEF Source Transform {}
        DEF Pass Converter {}
        DEF Log Logger { level 3 logFile "../up/100%d%s.txt" }
        ROUTE Source.translation_changed TO Pass.in
        ROUTE Pass.out TO Log.write)"));
    TX3DEvent& input = FindNodeByName(*root, "Source").AnyEvent("set_translation");
    TSFVec3f translation(Vector3(1, 2, 3));
    input.SendTemporary(translation, {1.5});
    // The converter no longer passes values on, so the second send must add no line to the file.
    FindNode<TConverterNode>(*root).SetEnabled(false);
    input.SendTemporary(translation, {2});

    // Directory and extension of logFile are dropped. The percent signs must come through as plain
    // text and not be taken for format directives.
    const std::string name = ApplicationName() + "_logger_100%d%s_0.log";
    ASSERT_THAT(folder.Names(), ElementsAre(name));
    // The node and field named are those where the value started, although it reached the logger
    // through the converter.
    EXPECT_EQ(folder.Read(name), "Logger \"Log\": received field \"set_translation\" (SFVec3f). Time: 1.50. Sending "
                                 "node: \"Source\" (Transform). Value: set_translation 1 2 3\r\n");
}

TEST(InstantReality, LoggerWithoutItsFileWarnsOnceAndUsesTheLog)
{
    const TCapturedWarnings warnings;
    const auto logger = MakeNode<TLoggerNode>();
    logger->SetLevel(2);
    // Longer than the 255 characters that common file systems allow in a name, so the file cannot
    // be created.
    logger->SetLogFile(std::string(300, 'x'));
    logger->EventWrite.Send(TSFFloat(1), {1});
    logger->EventWrite.Send(TSFFloat(7), {2});

    // One warning for two events: the failure is not reported again, while the second value still
    // reaches the log.
    EXPECT_EQ(warnings.Texts().size(), 1u);
    EXPECT_THAT(LastLog().front(), HasSubstr("Value: 7"));
}

TEST(InstantReality, SurfaceShaderTakesThePlaceOfTheMaterial)
{
    const auto root = ModelFromText(ClassicFile(R"(Shape { geometry Plane {} appearance Appearance {
        material Material {}
        shaders CommonSurfaceShader {
            diffuseFactor 1 0 0 alphaFactor 0.25 diffuseTextureCoordinatesId 2
            diffuseTexture PixelTexture {} multiDiffuseAlphaTexture DEF Both PixelTexture {} } } })"));
    const TX3DGraphTraverseState state = TryFindNodeState<TPlaneNode>(*root)->State;

    EXPECT_EQ(state.MaterialInfo()->MainColor(), Vector3(1, 0, 0));
    // Alpha is turned into transparency: 1 - 0.25.
    EXPECT_EQ(state.MaterialInfo()->Transparency(), 0.75f);
    // The texture with both colour and alpha wins over diffuseTexture, but its coordinates are
    // still chosen by diffuseTextureCoordinatesId.
    EXPECT_EQ(state.MainTexture().Texture->X3DName(), "Both");
    EXPECT_EQ(state.MainTexture().TexCoordIndex, 2);
}

} // namespace
} // namespace tarn
