#pragma once

#include "input/InputEvents.h"

#include <functional>

namespace tarn {

enum class TTarnGestureType { gtNone, gtPinch, gtPan };

/// Turns the presses, motions and releases of the first two touch fingers into pinches (the fingers move apart or
/// together) and pans (both move the same way). Positions are in container pixels.
class TTarnPinchPanGestureRecognizer {
public:
    /// After every step that was recognized.
    std::function<void(TTarnPinchPanGestureRecognizer& sender)> OnGestureChanged;

    /// The gesture of the last step.
    TTarnGestureType Gesture() const { return FGesture; }
    /// The last pan step: the fingers' average motion, negated.
    const TVector2& PanMove() const { return FPanMove; }
    /// The last pinch step: the distance between the fingers now, divided by the one before. None when either is 0.
    float PinchScaleFactor() const { return FPinchScaleFactor; }

    /// Whether both fingers are down now.
    bool Press(const TInputPressRelease& event);
    /// Whether a two-finger state just ended.
    bool Release(const TInputPressRelease& event);
    /// Whether the motion belongs to a two-finger gesture: a step it recognized, or fingers too close for a ratio.
    bool Motion(const TInputMotion& event);

private:
    struct TFinger {
        bool Pressed = false;
        TVector2 Position;
        /// Before the latest motion; at a press, the press position.
        TVector2 PreviousPosition;

        TVector2 Step() const { return Position - PreviousPosition; }
    };

    bool BothPressed() const { return FFingers[0].Pressed && FFingers[1].Pressed; }
    TFinger* Finger(TFingerIndex index) { return index < 2 ? &FFingers[index] : nullptr; }

    TTarnGestureType FGesture = TTarnGestureType::gtNone;
    TVector2 FPanMove;
    float FPinchScaleFactor = 1;
    TFinger FFingers[2];
};

} // namespace tarn
