/*
 * Drives sensor nodes by hand with presses, drags and key strokes, and checks the events they
 * send. Drag sensors take a press point and a ray in world space, together with the matrices
 * between world and local space, and their results are expected in local space. A release stores
 * what the drag reached as the offset of the next one. The key and string sensors are compared
 * through a log, whose text also fixes the order of events.
 */
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/nodes/environmentalsensor/VisibilitySensorNode.h"
#include "x3d/nodes/keydevicesensor/KeyDeviceSensorNodes.h"
#include "x3d/nodes/pointingdevicesensor/PointingDeviceSensorNodes.h"
#include "x3d/support/EventLog.h"

#include <numbers>

namespace tarn {
namespace {

constexpr float QuarterTurn = std::numbers::pi_v<float> / 2;
constexpr TVector3 Down = {0, -1, 0}, Ahead = {0, 0, -1}, Left = {-1, 0, 0};

/// A press, one move and a release, on a sensor that stands at (10, 0, 0).
void DragOnce(TAbstractDragSensorNode& sensor, const TVector3& from, const TRay& to)
{
    // The two matrices must be inverses of each other. Here they move by 10 along X, so a press at
    // (10, 0, 1) is (0, 0, 1) to the sensor.
    sensor.Activate({}, TranslationMatrix(Vector3(10, 0, 0)), TranslationMatrix(Vector3(-10, 0, 0)), from);
    sensor.Drag({}, to);
    sensor.Deactivate({});
}

TEST(DragSensors, APlaneSensorAddsItsOffsetAndClampsEachAxis)
{
    const auto sensor = MakeNode<TPlaneSensorNode>();
    const TLastValue translation(sensor->EventTranslation_changed);
    const TLastValue trackPoint(sensor->EventTrackPoint_changed);
    // A maximum X of -1 is below the minimum, which leaves X unlimited, while Y stops at 5.
    sensor->SetMaxPosition({-1, 5});

    DragOnce(*sensor, {10, 0, 1}, {{12, 3, 9}, Ahead});
    EXPECT_THAT(trackPoint.Value(), IsNear(Vector3(2, 3, 1)));
    // The first drag left an offset of (2, 3, 0). The same drag again would give (4, 6, 0), of
    // which Y is clamped to 5.
    DragOnce(*sensor, {10, 0, 1}, {{12, 3, 9}, Ahead});
    EXPECT_THAT(translation.Value(), IsNear(Vector3(4, 5, 0)));

    TEventLog log(sensor);
    sensor->SetOffset({});
    // A ray straight down runs parallel to the sensor's plane and does not meet it, so only the
    // press and the release are sent and the offset stays zero.
    DragOnce(*sensor, {10, 0, 1}, {{12, 3, 9}, Down});
    EXPECT_EQ(log.Take(), "isActive TRUE, isActive FALSE");
    EXPECT_EQ(sensor->Offset(), TVector3{});

    // This points the sensor's Y axis along -Z. The ray then meets the plane at local (1, 0, -2),
    // which the sensor counts as (1, 2, 0).
    sensor->SetAxisRotation({1, 0, 0, -QuarterTurn});
    DragOnce(*sensor, {10, 0, 0}, {{11, 9, -2}, Down});
    EXPECT_THAT(translation.Value(), IsNear(Vector3(1, 2, 0)));
}

TEST(DragSensors, ACylinderSensorTurnsByItsSideOrLikeADisk)
{
    const auto sensor = MakeNode<TCylinderSensorNode>();
    const TLastValue rotation(sensor->EventRotation_changed);

    // A press on the side gives the cylinder its radius, here 1. The ray meets it at local (1, 0,
    // 0), a quarter turn from the press at (0, 0, 1).
    DragOnce(*sensor, {10, 0, 1}, {{20, 0, 0}, Left});
    EXPECT_THAT(rotation.Value(), IsNear(Vector4(0, 1, 0, QuarterTurn)));

    sensor->SetMaxAngle(2);
    // At height 9 the press is only about 6 degrees off the axis, so the sensor turns like a disk.
    // Another quarter turn on top of the offset would make 3.14, and the maximum cuts it to 2.
    DragOnce(*sensor, {10, 9, 1}, {{15, 20, 0}, Down});
    EXPECT_THAT(rotation.Value(), IsNear(Vector4(0, 1, 0, 2)));

    // Grabbed right on the axis, where there is no direction to turn from.
    for (const float height : {0.0f, 9.0f})
        DragOnce(*sensor, {10, height, 0}, {{15, 20, 0}, Down});
    EXPECT_EQ(sensor->Offset(), 2);
}

TEST(DragSensors, ASphereSensorTurnsAfterItsOffset)
{
    const auto sensor = MakeNode<TSphereSensorNode>();
    const TLastValue rotation(sensor->EventRotation_changed);
    sensor->SetOffset({0, 0, 1, QuarterTurn});

    DragOnce(*sensor, {10, 0, 2}, {{10, 0, 9}, Ahead});
    EXPECT_THAT(rotation.Value(), IsNear(Vector4(0, 0, 1, QuarterTurn)));
    DragOnce(*sensor, {10, 0, 2}, {{20, 0, 0}, Left});
    // The offset applies first: it takes X to Y, which the new turn about Y leaves alone. In the
    // other order this point would end at (0, 0, -1).
    EXPECT_THAT(rotation.RotatedPoint({1, 0, 0}), IsNear(Vector3(0, 1, 0)));
    EXPECT_THAT(rotation.RotatedPoint({0, 0, 1}), IsNear(Vector3(1, 0, 0)));
}

/// What a drag sensor sends moves the point pressed, in the sensor's own space, to where the pointer is, also under
/// a parent that turns and scales each axis differently.
class DragUnderAParent : public testing::Test {
protected:
    TMatrix4 ToWorld = TranslationMatrix(Vector3(10, 0, 0)) * RotationMatrixRad(0.5f, Vector3(0, 0, 1)) *
                       ScalingMatrix(Vector3(2, 3, 0.5f));

    /// Presses at `start`, and drags to a ray from `from` to `target`, both in the sensor's space.
    void Drag(TAbstractDragSensorNode& sensor, const TVector3& start, const TVector3& from, const TVector3& target)
    {
        const TVector3 worldFrom = ToWorld.MultPoint(from);
        // The inverse is used unchecked, so ToWorld must stay invertible, with no scale of zero.
        // No release follows, so a second drag starts from the same offset as the first.
        sensor.Activate({}, ToWorld, *ToWorld.TryInverse(), ToWorld.MultPoint(start));
        sensor.Drag({}, {worldFrom, ToWorld.MultPoint(target) - worldFrom});
    }
};

TEST_F(DragUnderAParent, APlaneSensorMovesByLocalUnits)
{
    const auto sensor = MakeNode<TPlaneSensorNode>();
    const TLastValue translation(sensor->EventTranslation_changed);
    const TLastValue trackPoint(sensor->EventTrackPoint_changed);

    const TVector3 start = {1, 1, 0}, target = {2.5f, 0.3f, 0};
    // The expected translation is target minus start. The ray is slanted, so the result depends on
    // where it meets the plane and not on where it begins.
    Drag(*sensor, start, target + Vector3(0.4f, 0, 4), target);
    EXPECT_THAT(translation.Value(), IsNear(Vector3(1.5f, -0.7f, 0)));
    EXPECT_THAT(trackPoint.Value(), IsNear(target));

    // Under a parent so large that a step of the pointer is a tiny one in the sensor's space.
    ToWorld = ScalingMatrix(Vector3(20000, 20000, 20000));
    Drag(*sensor, start, target + Vector3(0, 0, 4), target);
    EXPECT_THAT(translation.Value(), IsNear(Vector3(1.5f, -0.7f, 0)));
}

TEST_F(DragUnderAParent, ACylinderSensorTurnsWhatItHoldsToThePointer)
{
    const auto sensor = MakeNode<TCylinderSensorNode>();
    const TLastValue rotation(sensor->EventRotation_changed);
    const TVector3 start = {2, 1, 0};
    const TMatrix4 turn = RotationMatrixRad(0.8f, Vector3(0, 1, 0));
    // The turn happens in the sensor's space, where the point keeps its distance of 2 from the
    // axis. The unequal scales make that circle an ellipse in world space, so an angle measured
    // there would not be 0.8.
    const TVector3 target = turn.MultPoint(start);

    // Aslant, from outside the cylinder, so that its first hit is the target.
    Drag(*sensor, start, target + turn.MultDirection(Vector3(3, 2, 2)), target);
    EXPECT_THAT(rotation.Value(), IsNear(Vector4(0, 1, 0, 0.8f)));
}

TEST_F(DragUnderAParent, ASphereSensorTurnsWhatItHoldsToThePointer)
{
    const auto sensor = MakeNode<TSphereSensorNode>();
    const TLastValue rotation(sensor->EventRotation_changed);
    const TVector3 start = {0, 0, 2};
    const TMatrix4 turn = RotationMatrixRad(0.6f, Vector3(1, 1, 0).Normalize());
    const TVector3 target = turn.MultPoint(start);

    Drag(*sensor, start, target + turn.MultDirection(Vector3(2, 0, 3)), target);
    EXPECT_THAT(rotation.RotatedPoint(start), IsNear(target));
}

TEST(TouchSensor, ATouchIsAClick)
{
    const auto sensor = MakeNode<TTouchSensorNode>();
    int clicks = 0;
    sensor->OnClick = [&](auto&) { ++clicks; };
    sensor->EventIsOver.Send(true, {});
    sensor->EventTouchTime.Send(1, {});
    EXPECT_EQ(clicks, 1);
}

TEST(KeySensor, ReportsKeysAndEachChangeOfAModifier)
{
    const auto sensor = MakeNode<TKeySensorNode>();
    TEventLog log(sensor);
    // The repeated shift changes nothing and sends nothing, whereas the two other presses send
    // isActive TRUE again although it is already set.
    sensor->KeyDown(TKey::keyShift, "", {});
    sensor->KeyDown(TKey::keyShift, "", {});
    sensor->KeyDown(TKey::keyA, "A", {});
    sensor->KeyDown(TKey::keyArrowRight, "", {});
    EXPECT_EQ(log.Take(), "shiftKey TRUE, isActive TRUE, keyPress A, isActive TRUE, actionKeyPress 20, isActive TRUE");

    // Alt was not pressed before, so its release is silent, as is that of shift once the sensor is
    // off.
    sensor->KeyUp(TKey::keyAlt, "", {});
    sensor->KeyUp(TKey::keyArrowRight, "", {});
    sensor->SetEnabled(false);
    sensor->KeyUp(TKey::keyShift, "", {});
    EXPECT_EQ(log.Take(), "actionKeyRelease 20, isActive FALSE");
}

TEST(KeySensor, ReportsAReleaseOnlyAfterItsPress)
{
    struct TStep {
        bool Down;
        TKey Key;
        std::string_view Typed = {};
    };
    const struct {
        std::vector<TStep> Steps;
        std::string_view Events;
    } cases[] = {
        // Of a key that the program took for itself, or that was pressed before the scene was there.
        {{{false, TKey::keyF5}, {false, TKey::keyNone, "é"}, {false, TKey::keyA, "a"}}, ""},
        {{{true, TKey::keyF5}, {false, TKey::keyF5}, {false, TKey::keyF5}},
         "actionKeyPress 5, isActive TRUE, actionKeyRelease 5, isActive FALSE"},
        // A character that no key of its own types, as one composed of a dead key and a letter.
        {{{true, TKey::keyNone, "é"}, {false, TKey::keyNone, "é"}},
         "keyPress é, isActive TRUE, keyRelease é, isActive FALSE"},
        // Held, so that it repeats.
        {{{true, TKey::keyA, "a"}, {true, TKey::keyA, "a"}, {false, TKey::keyA, "a"}, {false, TKey::keyA, "a"}},
         "keyPress a, isActive TRUE, keyPress a, isActive TRUE, keyRelease a, isActive FALSE"},
    };
    for (const auto& [steps, events] : cases) {
        const auto sensor = MakeNode<TKeySensorNode>();
        TEventLog log(sensor);
        for (const TStep& step : steps)
            if (step.Down)
                sensor->KeyDown(step.Key, step.Typed, {});
            else
                sensor->KeyUp(step.Key, step.Typed, {});
        EXPECT_EQ(log.Take(), events) << events;
    }

    // Pressed while the sensor was off.
    const auto sensor = MakeNode<TKeySensorNode>();
    TEventLog log(sensor);
    sensor->SetEnabled(false);
    // Presses are not remembered while the sensor is off, so the releases that come after it is
    // turned on send nothing.
    sensor->KeyDown(TKey::keyHome, "", {});
    sensor->KeyDown(TKey::keyB, "b", {});
    sensor->SetEnabled(true);
    sensor->KeyUp(TKey::keyHome, "", {});
    sensor->KeyUp(TKey::keyB, "b", {});
    EXPECT_EQ(log.Take(), "");
}

TEST(StringSensor, CollectsAndDeletesWholeCharacters)
{
    const auto sensor = MakeNode<TStringSensorNode>();
    TEventLog log(sensor);
    sensor->KeyDown(TKey::keyShift, "", {});
    sensor->KeyDown(TKey::keyA, "a", {});
    // This letter takes two bytes in UTF-8, and one backspace must remove both.
    sensor->KeyDown(TKey::keyNone, "ğ", {});
    sensor->KeyDown(TKey::keyBackSpace, "", {});
    EXPECT_EQ(log.Take(), "isActive TRUE, enteredText a, enteredText ağ, enteredText a");

    // Keys that type control characters add no text, and so send nothing.
    for (const auto& [key, typed] :
         {std::pair(TKey::keyEscape, "\x1b"), {TKey::keyTab, "\t"}, {TKey::keyDelete, "\x7f"}, {TKey::keyNone, "\n"}})
        sensor->KeyDown(key, typed, {});
    EXPECT_EQ(log.Take(), "");

    sensor->SetDeletionAllowed(false);
    // Backspace arrives here as a typed character and not as a key, and must be ignored too. Enter
    // then closes the text, so the next key starts with b and not with ab.
    sensor->KeyDown(TKey::keyNone, "\b", {});
    sensor->KeyDown(TKey::keyEnter, "", {});
    sensor->KeyDown(TKey::keyB, "b", {});
    EXPECT_EQ(log.Take(), "finalText a, isActive FALSE, isActive TRUE, enteredText b");
}

TEST(VisibilitySensor, SendsChangesAndRefusesANegativeSize)
{
    const auto sensor = MakeNode<TVisibilitySensorNode>();
    TEventLog log(sensor);
    sensor->SetIsActive(true, {1});
    // The state is already TRUE, so time 2 leaves no trace and enterTime stays 1.
    sensor->SetIsActive(true, {2});
    sensor->SetIsActive(false, {3});
    EXPECT_EQ(log.Take(), "isActive TRUE, enterTime 1, isActive FALSE, exitTime 3");

    TCapturedWarnings warnings;
    sensor->SetSize({1, -1, 1});
    EXPECT_TRUE(sensor->Box().IsEmpty());
    EXPECT_EQ(warnings.Take().size(), 1u);
}

} // namespace
} // namespace tarn
