/*
 * Checks interpolators by sending a fraction and reading the value that comes out. Keys and key
 * values are set together by one helper, and a second one listens just long enough to catch a
 * single output. The plain kinds come first, with their blending, missing values, nested sends and
 * reuse of arrays; the cubic Bezier kinds follow, with easing and their own treatment of missing
 * values.
 */
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/fields/PartialSend.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/nodes/interpolation/CubicBezierInterpolators.h"
#include "x3d/nodes/interpolation/ListInterpolators.h"
#include "x3d/nodes/tarnengine/OrientationInterpolator2DNode.h"
#include "x3d/support/EventLog.h"

#include <set>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The type of the values comes from the node's own field and cannot be deduced, so callers name
// the node type and may pass the values in braces.
template <class T>
TNodePtr<T> Interpolator(std::vector<float> keys, typename decltype(T::FdKeyValue)::TArgument values)
{
    auto node = MakeNode<T>();
    node->SetKey(std::move(keys));
    node->SetKeyValue(std::move(values));
    return node;
}

/// Zero or empty when nothing is sent.
template <class T>
auto ValueAt(const TNodePtr<T>& node, float fraction)
{
    // A new receiver for each call, connected before the send, so a value from an earlier call
    // cannot be mistaken for this one.
    TLastValue output(node->EventValue_changed);
    node->EventSet_fraction.Send(fraction, {});
    // List outputs have Items and single values have Value. The return type is a plain auto, so a
    // list is copied out before the receiver goes away.
    if constexpr (requires { output.Items(); })
        return output.Items();
    else
        return output.Value();
}

TEST(Interpolators, BlendOrStepBetweenKeysAndJumpAtRepeatedOnes)
{
    const auto node = Interpolator<TScalarInterpolatorNode>({0, 0.5, 0.5, 1}, {10, 20, 30, 50});
    const struct {
        // At the repeated key 0.5 the later value, 30, counts in both modes. Halfway on from there
        // gives (30 + 50) / 2 = 40, or 30 when stepping. Fractions outside the keys take the
        // nearest end.
        float Fraction, Linear, Step;
    } cases[] = {{-1, 10, 10}, {0.25, 15, 10}, {0.5, 30, 30}, {0.75, 40, 30}, {1, 50, 50}, {2, 50, 50}};

    for (const auto& each : cases) {
        node->SetInterpolation(TInterpolation::inLinear);
        EXPECT_EQ(ValueAt(node, each.Fraction), each.Linear) << each.Fraction;
        node->SetInterpolation(TInterpolation::inStep);
        EXPECT_EQ(ValueAt(node, each.Fraction), each.Step) << each.Fraction;
    }
}

TEST(Interpolators, EachKindBlendsInItsOwnWay)
{
    const std::vector<TVector3> redToBlue = {{1, 0, 0}, {0, 0, 1}};
    const float half = std::sqrt(0.5f);
    // Colours blend by hue: halfway from red to blue is full magenta, where blending the channels
    // would give (0.5, 0, 0.5).
    EXPECT_THAT(ValueAt(Interpolator<TColorInterpolatorNode>({0, 1}, redToBlue), 0.5), IsNear(Vector3(1, 0, 1)));
    EXPECT_THAT(ValueAt(Interpolator<TColorSetInterpolatorNode>({0, 1}, redToBlue), 0.5),
                AreNear(std::vector{Vector3(1, 0, 1)}));
    // The plain average (0.5, 0, 0.5) is brought back to unit length.
    EXPECT_THAT(ValueAt(Interpolator<TNormalInterpolatorNode>({0, 1}, redToBlue), 0.5),
                AreNear(std::vector{Vector3(half, 0, half)}));
    // Five values for two keys make runs of two, (0, 2) and (4, 8); the 99 is left over and
    // ignored.
    EXPECT_THAT(ValueAt(Interpolator<TVectorInterpolatorNode>({0, 1}, {0, 2, 4, 8, 99}), 0.5), ElementsAre(2, 5));
    // Angles take the short way round: 0.5 is the same as 6.7832, the middle is 6.3916, and less a
    // full turn that is 0.1084.
    EXPECT_THAT(ValueAt(Interpolator<TOrientationInterpolator2DNode>({0, 1}, {6, 0.5}), 0.5),
                IsNear(Vector4(0, 0, 1, 0.1084), 1e-4));

    // As quaternions these are no turn and 90 degrees about Y, since half is the sine and cosine
    // of 45 degrees. The output is still axis and angle.
    const auto turn = Interpolator<TOrientationInterpolatorNode>({0, 1}, {{0, 0, 0, 1}, {0, half, 0, half}});
    turn->SetKeyValueQuaternions(true);
    EXPECT_THAT(ValueAt(turn, 0.5), IsNear(Vector4(0, 1, 0, 0.785398)));
    EXPECT_THAT(turn->Interpolate(7), IsNear(Vector4(0, 1, 0, 1.570796)));
}

TEST(Interpolators, MissingValuesGiveAWarningAndNoOutput)
{
    TCapturedWarnings warnings;
    const auto node = Interpolator<TPositionInterpolatorNode>({0, 1}, {{1, 2, 3}});
    // Nobody listens to the output yet, so nothing is computed and nothing is warned about.
    node->EventSet_fraction.Send(0.5, {});
    // At the first key only the first value is needed, and that one exists.
    EXPECT_EQ(ValueAt(node, 0), Vector3(1, 2, 3));
    EXPECT_THAT(warnings.Take(), IsEmpty());

    const std::string tooFew = "Not enough key values for interpolator \"PositionInterpolator\"";
    EXPECT_EQ(ValueAt(node, 0.5), TVector3{});
    EXPECT_EQ(node->Interpolate(0.5), TVector3{});
    EXPECT_THAT(warnings.Take(), ElementsAre(tooFew, tooFew));

    // One point for two keys leaves runs of length zero, so a list interpolator warns even at the
    // first key.
    ValueAt(Interpolator<TCoordinateInterpolatorNode>({0, 1}, {{1, 2, 3}}), 0);
    MakeNode<TPositionInterpolatorNode>()->Interpolate(0);
    EXPECT_THAT(warnings.Take(),
                ElementsAre(HasSubstr("Not enough"), HasSubstr("TPositionInterpolatorNode has no keys")));
}

TEST(Interpolators, AListIsNotOverwrittenWhileItIsDelivered)
{
    const auto node = Interpolator<TVectorInterpolatorNode>({0, 1}, {0, 8});
    TPartialSend partialSend;
    std::vector<float> delivered;
    const TListener listener(node->EventValue_changed, [&](const TX3DField& value, const TX3DTime& time) {
        const std::vector<float>& items = value.As<TMFFloat>()->Items();
        // Sends again from inside the delivery: 0 leads to 1, 2 and 3, each nested in the one
        // before.
        if (items[0] < 3)
            node->EventSet_fraction.Send((items[0] + 1) / 8, time, &partialSend);
        // Reads the list after the nested sends have finished. If they had reused its array, the
        // outer calls would see a later number here. The innermost call gets here first, hence 3,
        // 2, 1, 0.
        delivered.push_back(items[0]);
        EXPECT_EQ(value.InternalPartialSend(), &partialSend);
    });

    node->EventSet_fraction.Send(0, {}, &partialSend);
    EXPECT_THAT(delivered, ElementsAre(3, 2, 1, 0));
}

TEST(Interpolators, ASteadyAnimationReusesItsArrays)
{
    const auto node = Interpolator<TVectorInterpolatorNode>({0, 1}, {0, 8});
    const TLastValue receiver(node->EventValue_changed);
    std::set<const float*> arrays;
    std::vector<std::vector<float>> otherAllocations;
    for (int frame = 0; frame < 8; ++frame) {
        node->EventSet_fraction.Send(frame / 8.0f, {});
        EXPECT_THAT(receiver.Items(), ElementsAre(frame));
        arrays.insert(receiver.Items().data());
        // Copies that stay alive take up memory between frames, so an interpolator that allocated
        // each time would be unlikely to get an old address back.
        otherAllocations.push_back(receiver.Items());
    }
    // Eight frames share two arrays, so steady playing does not allocate for each frame.
    EXPECT_EQ(arrays.size(), 2u);
}

TEST(CubicBezierInterpolators, EaseSegmentsThatHaveAControlPointAndFollowItsChanges)
{
    TCapturedWarnings warnings;
    const auto node = Interpolator<TCubicBezierPositionInterpolatorNode>({0, 1, 2}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // One control point for two segments: the first is eased, the second has none and stays
    // linear, giving 1.5 in its middle.
    node->SetControlPoints({{0.42, 0, 1, 1}});
    EXPECT_NEAR(ValueAt(node, 0.5).X, 0.315, 0.005);
    EXPECT_NEAR(ValueAt(node, 0.5).X, 0.315, 0.005);
    EXPECT_EQ(ValueAt(node, 1.5).X, 1.5);
    // One warning for three evaluations.
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("without calling OptimizeControlPoints")));

    const auto copy = DeepCopy(*node);
    EXPECT_NEAR(ValueAt(copy, 0.5).X, 0.315, 0.005);
    // Edits the items in place. The curve must be worked out anew from them: this one mirrors the
    // first, so the middle moves from 0.315 to 1 - 0.315 = 0.685.
    copy->FdControlPoints.EditItems()[0] = {0, 0, 0.58, 1};
    EXPECT_NEAR(ValueAt(copy, 0.5).X, 0.685, 0.005);
    EXPECT_THAT(warnings.Take(), IsEmpty());
}

TEST(CubicBezierInterpolators, BlendAnglesAndRunsOfPoints)
{
    // The short way from 0 to 6 goes backwards by 0.2832; half of that is -0.1416, or 6.1416 after
    // adding a full turn.
    EXPECT_THAT(ValueAt(Interpolator<TCubicBezier2DOrientationInterpolatorNode>({0, 1}, {0, 6}), 0.5),
                IsNear(Vector4(0, 0, 1, 6.1416), 1e-4));
    // Unlike in the plain position interpolator, the missing second value counts as zero, so the
    // middle is half of (2, 2, 2).
    EXPECT_EQ(ValueAt(Interpolator<TCubicBezierPositionInterpolatorNode>({0, 1}, {{2, 2, 2}}), 0.5), Vector3(1, 1, 1));

    const auto points = Interpolator<TCubicBezierCoordinateInterpolatorNode>({0, 1}, {{0, 0, 0}, {2, 0, 0}, {9, 9, 9}});
    EXPECT_THAT(ValueAt(points, 0.5), ElementsAre(Vector3(1, 0, 0)));
    // One point for two keys gives runs of length zero, and so an empty list.
    points->SetKeyValue({{1, 1, 1}});
    EXPECT_THAT(ValueAt(points, 0.5), IsEmpty());
}

} // namespace
} // namespace tarn
