/*
 * Loads animations made of separate model frames and checks the nodes they become: a time sensor,
 * a switch holding the baked frames and a bounding box. ModelAt writes a minimal X3D model whose
 * translation tells which frame a result came from. It serves both as a file that a frame names
 * and as a model written inside the frame. The remaining tests pin down the errors and warnings
 * for malformed documents and for numbers that are not finite.
 */
#include "formats/Models.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/geometry3d/BoxNode.h"
#include "x3d/nodes/grouping/GroupingNodes.h"
#include "x3d/nodes/time/TimeSensorNode.h"

namespace tarn {
namespace {

using testing::ElementsAre;

std::string ModelAt(const std::string& translation)
{
    return "<X3D version='4.0' profile='Full'><Scene><Transform translation='" + translation + "'/></Scene></X3D>";
}

TEST(AnimFrames, BakesFramesFromFilesAndInlineModels)
{
    // The formats have to be registered before loading, for the animation file as well as for the
    // models in its frames.
    RegisterAllFormats();
    const TTemporaryFolder folder;
    folder.Write("start.x3d", ModelAt("0 0 0"));
    const auto root = LoadNode(folder.Write(
        "a.tarn-anim-frames",
        "<animations><animation name='walk' scenes_per_time='10' loop='1' backwards='False' optimization='x'>"
        "<frame time='1' url='start.x3d' bounding_box_center='0 0 0' bounding_box_size='2 2 2'/>"
        "<frame time='3' bounding_box_center='4 0 0' bounding_box_size='2 2 2'>" +
            ModelAt("4 0 0") +
            "</frame></animation><animation><frame time='0' file_name='start.x3d'/></animation></animations>"));

    const auto& walk = FindNodeByName<TTimeSensorNode>(*root, "walk");
    // The cycle lasts from the first frame to the last: 3 - 1 = 2.
    EXPECT_EQ(walk.FdCycleInterval.Value(), 2);
    EXPECT_TRUE(walk.FdLoop.Value());
    // An animation without a name is called "animation", and it does not loop unless told to.
    EXPECT_FALSE(FindNodeByName<TTimeSensorNode>(*root, "animation").FdLoop.Value());
    // The boxes reach from -1 to 1 and from 3 to 5 along x, so together they span 6.
    EXPECT_EQ(FindNode<TBoxNode>(*root).FdSize.Value(), Vector3(6, 2, 2));

    const auto& frames = FindNodeByName<TSwitchNode>(*root, "walk_Switch_ChooseAnimationFrame").FdChildren;
    // Two units of time at 10 scenes each make 20 steps, and both ends count, hence 21. Item 5 is
    // a quarter of the way from 0 to 4, so its translation is 1.
    ASSERT_EQ(frames.Count(), 21u);
    EXPECT_THAT(FindNode<TTransformNode>(*frames.Item(5)).FdTranslation.Value(), IsNear(Vector3(1, 0, 0)));
}

TEST(AnimFrames, AModelWrittenInAFrameThatNamesAFileIsSaidNotRead)
{
    RegisterAllFormats();
    const TTemporaryFolder folder;
    folder.Write("start.x3d", ModelAt("0 0 0"));
    const TCapturedWarnings warnings;
    // This document has a single animation as its root, without the enclosing animations element.
    const auto root = LoadNode(folder.Write("a.qanim", "<animation><frame time='0' url='start.x3d'>" +
                                                           ModelAt("4 0 0") + "</frame></animation>"));
    // The file wins over the inline model: its translation is 0, not 4.
    EXPECT_THAT(FindNode<TTransformNode>(*root).FdTranslation.Value(), IsNear(Vector3(0, 0, 0)));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(R"(tarn-anim-frames: The model written inside a <frame> that names the file "start.x3d" )"
                            "is not read"));
}

TEST(AnimFrames, RefusesBrokenFiles)
{
    const std::string frame = "<frame time='1'>" + ModelAt("0 0 0") + "</frame>";
    // Several of these documents break more than one rule, so the expected text also fixes the
    // order of the checks. An unknown attribute or a bad boolean is reported before the lack of
    // frames, and a missing time before the missing model. Two frames at the same time are
    // refused, so times must strictly increase. The last two name the document itself, the second
    // through "./" and an anchor.
    const std::pair<std::string, std::string> cases[] = {
        {"<frames/>", "Expected an <animations> XML node"},
        {"<animations/>", "No animations"},
        {"<animations><frame/></animations>", "Expected an <animation> XML node"},
        {"<animation/>", "At least one <frame>"},
        {"<animation speed='2'/>", "Unknown attribute of <animation> element: \"speed\""},
        {"<animation loop='yes'/>", "'yes' is not a valid boolean value"},
        {"<animation><key/></animation>", "must be a <frame> element"},
        {"<animation><frame/></animation>", "must have a \"time\" attribute"},
        {"<animation>" + frame + frame + "</animation>", "increasing time order"},
        {"<animation><frame time='0' mime_type='model/stl'/></animation>", "Cannot use mime_type \"model/stl\""},
        {"<animation><frame time='0' url='a.qanim'/></animation>", "a.qanim"},
        {"<animation><frame time='0' url='./a.qanim#again'/></animation>", "a.qanim"}};
    for (const auto& broken : cases)
        EXPECT_ERROR(LoadModelBytes("a.qanim", broken.first), EError, broken.second);
}

TEST(AnimFrames, AFrameTimedByNoNumberIsLeftOutAndOtherNumbersFollowTheRuleOfEveryFormat)
{
    const auto frame = [](const std::string& attributes, const std::string& x) {
        return "<frame " + attributes + ">" + ModelAt(x + " 0 0") + "</frame>";
    };
    // 1e39 is a valid number but beyond the range of single precision, about 3.4e38, so it counts
    // as infinite.
    for (const std::string time : {"nan", "-INF", "1e39"}) {
        const TCapturedWarnings warnings;
        // The frame between the others is left out, and does not break their order.
        const auto root = LoadModelBytes(
            "a.qanim", "<animation name='a' equality_epsilon='" + time + "'>" + frame("time='0'", "0") +
                           frame("time='" + time + "'", "9") +
                           frame("time='1' bounding_box_center='0 0 0' bounding_box_size='" + time + " 2 2'", "2") +
                           "</animation>");
        // The frames at 0 and 1 remain, so the cycle lasts 1 and the last baked frame shows the
        // model at 2.
        EXPECT_EQ(FindNodeByName<TTimeSensorNode>(*root, "a").FdCycleInterval.Value(), 1);
        // Only the bad component becomes 0; the other two keep their 2.
        EXPECT_EQ(FindNode<TBoxNode>(*root).FdSize.Value(), Vector3(0, 2, 2));
        const auto& frames = FindNodeByName<TSwitchNode>(*root, "a_Switch_ChooseAnimationFrame").FdChildren;
        EXPECT_THAT(FindNode<TTransformNode>(*frames.Item(frames.Count() - 1)).FdTranslation.Value(),
                    IsNear(Vector3(2, 0, 0)));
        EXPECT_THAT(warnings.Texts(),
                    ElementsAre("tarn-anim-frames: 3 numbers of the file are infinite or not a number: 1 is read as "
                                "0, 1 keeps its default and 1 leaves out its frame"));
    }

    // An animation that has no frame left fails, and says why.
    const TCapturedWarnings warnings;
    // Dropping the frame leaves the animation empty, which is an error. The warning still comes,
    // so the user learns why no frame was found.
    EXPECT_ERROR(LoadModelBytes("a.qanim", "<animation>" + frame("time='NaN'", "0") + "</animation>"), EError,
                 "At least one <frame>");
    EXPECT_THAT(warnings.Texts(), ElementsAre("tarn-anim-frames: 1 number of the file is infinite or not a number, "
                                              "and leaves out its frame"));
}

} // namespace
} // namespace tarn
