/*
 * Feeds finger events straight to the recognizer of two-finger gestures and checks what it
 * reports. The second press starts a gesture; motions then compare the latest steps of both
 * fingers, where opposite steps make a pinch, and a recognised step calls the callback.
 */
#include "viewport/navigation/PinchPanGesture.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

class PinchPanGesture : public testing::Test {
protected:
    PinchPanGesture()
    {
        // Counting the callbacks tells a recognised step from a motion that is consumed but gives
        // no gesture.
        Recognizer.OnGestureChanged = [this](TTarnPinchPanGestureRecognizer&) { ++Steps; };
    }

    bool Press(TFingerIndex finger, TVector2 position)
    {
        return Recognizer.Press(InputMouseButton(position, TTarnMouseButton::buttonLeft, finger));
    }
    bool Release(TFingerIndex finger)
    {
        return Recognizer.Release(InputMouseButton({}, TTarnMouseButton::buttonLeft, finger));
    }
    bool Move(TFingerIndex finger, TVector2 from, TVector2 to)
    {
        return Recognizer.Motion(InputMotion(from, to, TTarnMouseButton::buttonLeft, finger));
    }

    TTarnPinchPanGestureRecognizer Recognizer;
    int Steps = 0;
};

TEST_F(PinchPanGesture, SpreadingFingersPinchByTheRatioOfTheirDistances)
{
    EXPECT_FALSE(Press(0, {100, 100}));
    EXPECT_TRUE(Press(1, {200, 100}));

    // A finger's step is its latest motion: the first one, against a finger at rest, is a pan.
    EXPECT_TRUE(Move(0, {100, 100}, {50, 100}));
    EXPECT_EQ(Recognizer.Gesture(), TTarnGestureType::gtPan);
    EXPECT_TRUE(Move(1, {200, 100}, {250, 100}));
    EXPECT_EQ(Recognizer.Gesture(), TTarnGestureType::gtPinch);
    EXPECT_FLOAT_EQ(Recognizer.PinchScaleFactor(), 2);

    EXPECT_TRUE(Move(0, {50, 100}, {100, 100}));
    // Finger 0 went right like finger 1 before it, a pan. Now finger 1 goes against it, and the
    // distance falls from 200 to 100.
    EXPECT_TRUE(Move(1, {250, 100}, {200, 100}));
    EXPECT_FLOAT_EQ(Recognizer.PinchScaleFactor(), 0.5f);
    EXPECT_EQ(Steps, 4);
}

TEST_F(PinchPanGesture, OneFingerMovingAloneIsAPanOfHalfItsStep)
{
    Press(0, {100, 100});
    Press(1, {200, 100});
    // The first motion of finger 1 finds finger 0 at rest.
    EXPECT_TRUE(Move(1, {200, 100}, {200, 140}));
    EXPECT_EQ(Recognizer.Gesture(), TTarnGestureType::gtPan);
    // Old position minus new, halved: (100 - 140) / 2 = -20.
    EXPECT_EQ(Recognizer.PanMove(), TVector2(0, -20));
}

TEST_F(PinchPanGesture, FingersAtOnePointGiveNoPinch)
{
    // Each first step is a pan, as the other finger stood still; each second one moves against the first.
    Press(0, {100, 100});
    Press(1, {100, 100});
    EXPECT_TRUE(Move(0, {100, 100}, {50, 100}));
    // The distance before was 0, so there is no ratio to take.
    EXPECT_TRUE(Move(1, {100, 100}, {150, 100}));

    Press(0, {0, 0});
    Press(1, {100, 0});
    EXPECT_TRUE(Move(0, {0, 0}, {50, 0}));
    // Here the distance after is 0, which would scale by 0. Of the four motions only the two pans
    // count.
    EXPECT_TRUE(Move(1, {100, 0}, {50, 0}));

    EXPECT_EQ(Steps, 2);
    EXPECT_EQ(Recognizer.Gesture(), TTarnGestureType::gtPan);
    EXPECT_FLOAT_EQ(Recognizer.PinchScaleFactor(), 1);
}

TEST_F(PinchPanGesture, OnlyTwoFingersDownMakeAGesture)
{
    Press(0, {100, 100});
    EXPECT_FALSE(Move(0, {100, 100}, {120, 100}));
    // Two fingers are down now, yet indexes 0 and 2 do not make a pair.
    EXPECT_FALSE(Press(2, {300, 300}));
    EXPECT_FALSE(Move(2, {300, 300}, {310, 300}));

    Press(1, {200, 100});
    // Lifting one finger ends the pair, so the other's release and motion go unhandled.
    EXPECT_TRUE(Release(1));
    EXPECT_FALSE(Release(0));
    EXPECT_FALSE(Move(0, {120, 100}, {130, 100}));
    EXPECT_EQ(Steps, 0);
}

} // namespace
} // namespace tarn
