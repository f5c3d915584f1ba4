/*
 * Classifies two-finger motion one event at a time. Press and Release track whether fingers 0 and
 * 1 are down; Motion shifts a finger's position into its previous one and, with both down,
 * compares their latest steps by angle. The result is stored before OnGestureChanged runs, so the
 * handler can read it from the sender.
 */
#include "viewport/navigation/PinchPanGesture.h"

#include "base/Scalar.h"

#include <algorithm>
#include <cmath>

namespace tarn {

bool TTarnPinchPanGestureRecognizer::Press(const TInputPressRelease& event)
{
    if (TFinger* finger = Finger(event.FingerIndex)) {
        finger->Pressed = true;
        finger->Position = event.Position;
        // Equal positions make the first step zero, so a finger put down elsewhere causes no jump.
        finger->PreviousPosition = event.Position;
    }
    return BothPressed();
}

bool TTarnPinchPanGestureRecognizer::Release(const TInputPressRelease& event)
{
    const bool wasBoth = BothPressed();
    if (TFinger* finger = Finger(event.FingerIndex))
        finger->Pressed = false;
    return wasBoth && !BothPressed();
}

bool TTarnPinchPanGestureRecognizer::Motion(const TInputMotion& event)
{
    TFinger* finger = Finger(event.FingerIndex);
    if (!finger)
        return false;
    finger->PreviousPosition = finger->Position;
    finger->Position = event.Position;
    if (!BothPressed())
        return false;

    const TVector2 d0 = FFingers[0].Step();
    const TVector2 d1 = FFingers[1].Step();
    const float lengthsSqr = d0.LengthSqr() * d1.LengthSqr();
    // When a finger stood still, the other one's step is a pan.
    const float cosine = IsZero(lengthsSqr) ? 1 : std::clamp(DotProduct(d0, d1) / std::sqrt(lengthsSqr), -1.0f, 1.0f);

    // The limit is 1 radian, about 57 degrees. Steps (4, 0) and (2, 0) have angle 0 and give the
    // pan (-3, 0); opposite steps give pi, a pinch.
    if (std::acos(cosine) < 1) {
        FGesture = TTarnGestureType::gtPan;
        FPanMove = (d0 + d1) * -0.5f;
    } else {
        const float previousDistance = (FFingers[0].PreviousPosition - FFingers[1].PreviousPosition).Length();
        const float distance = (FFingers[0].Position - FFingers[1].Position).Length();
        // Fingers that met, or that start from one point, give no ratio; the motion is still theirs, not a drag's.
        if (previousDistance == 0 || distance == 0)
            return true;
        FGesture = TTarnGestureType::gtPinch;
        // Fingers going from 100 to 110 pixels apart give 1.1.
        FPinchScaleFactor = distance / previousDistance;
    }

    if (OnGestureChanged)
        OnGestureChanged(*this);
    return true;
}

} // namespace tarn
