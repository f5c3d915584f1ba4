#include "x3d/graph/statements/Route.h"

#include "base/Log.h"
#include "support/Errors.h"
#include "support/Warnings.h"
#include "x3d/graph/NameScopes.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/support/Listener.h"

namespace tarn {
namespace {

using namespace testing;

struct RouteTest : Test {
    void Move(float x, const TX3DTime& time) { A->FdTranslation.EventIn().Send(TSFVec3f({x, 0, 0}), time); }

    TNodePtr<TTransformNode> A = MakeNode<TTransformNode>("A");
    TNodePtr<TTransformNode> B = MakeNode<TTransformNode>("B");
};

TEST_F(RouteTest, ALoopPassesOneEventForEachTimeStamp)
{
    TX3DRoute& there = AddRoute(*A, A->FdTranslation, B->FdTranslation);
    AddRoute(*A, B->FdTranslation, A->FdTranslation);
    int received = 0;
    const TListener listener(B->FdTranslation.EventOut(), [&](auto&, auto&) { ++received; });

    Move(1, {5, 0});
    EXPECT_THAT(LastLog().front(), AllOf(HasSubstr("Route A.translation_changed -> B.set_translation ignored"),
                                         HasSubstr("Potential routes loop avoided")));
    Move(2, {5, 0});
    EXPECT_EQ(received, 1);
    Move(3, {5, 1});
    EXPECT_EQ(B->Translation().X, 3);

    there.ResetLastEventTime();
    Move(4, {0, 0});
    EXPECT_EQ(B->Translation().X, 4);
}

TEST_F(RouteTest, RoutesBetweenTheSameEventsPassEachEventOnce)
{
    int received = 0;
    const TListener listener(B->FdTranslation.EventOut(), [&](auto&, auto&) { ++received; });
    const TX3DRoute& first = AddRoute(*A, A->FdTranslation, B->FdTranslation);
    for (int i = 0; i < 3; ++i)
        AddRoute(*A, A->FdTranslation, B->FdTranslation);
    Move(1, {1, 0});
    EXPECT_EQ(received, 1);

    // Another takes the place of the first.
    RemoveRoute(*A, first);
    Move(2, {2, 0});
    EXPECT_EQ(received, 2);
    EXPECT_EQ(B->Translation().X, 2);
    EXPECT_EQ(A->Statements().Routes.size(), 3u);
}

TEST_F(RouteTest, AnEndingThatDoesNotFitStaysEmptyWithAWarning)
{
    TNameScopes names;
    names.Nodes.Bind(*A, true);
    const struct {
        const char *Node, *Member, *Warning;
    } cases[] = {
        {"C", "scale", "Route destination node name \"C\" not found"},
        {"A", "size", "field/event name \"size\" (for node \"A\", type \"Transform\") not found"},
        {"A", "bboxSize", "this is not an exposed field"},
        {"A", "scale_changed", "(scale_changed, type SFVec3f) can only be output event"},
        {"A", "rotation", "(center_changed, type SFVec3f) and destination (set_rotation, type SFRotation)"},
    };

    for (const auto& each : cases) {
        TCapturedWarnings warnings;
        TX3DRoute route;
        route.SetSource("A", "center", names);
        route.SetDestination(each.Node, each.Member, names);
        EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr(each.Warning)));
        EXPECT_TRUE(route.SourceNode() && !route.DestinationNode());
    }
    EXPECT_EQ(A->FdCenter.EventOut().InternalRouteCount(), 0);
}

TEST_F(RouteTest, LetsGoOfFreedNodes)
{
    const TX3DRoute& route = AddRoute(*A, A->FdTranslation, B->FdTranslation);
    AddRoute(*B, B->FdScale, B->FdCenter);
    B = nullptr;
    EXPECT_EQ(route.DestinationEvent(), nullptr);
    Move(1, {1, 0});

    RemoveRoute(*A, route);
    EXPECT_FALSE(A->FdTranslation.EventOut().SendNeeded());
    EXPECT_ERROR(RemoveRoute(*A, TX3DRoute()), EListError, "Route to remove not found");
}

} // namespace
} // namespace tarn
