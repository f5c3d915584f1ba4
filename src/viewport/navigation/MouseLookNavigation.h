#pragma once

#include "viewport/navigation/Navigation.h"

namespace tarn {

class TTarnAbstractPointerLock;

/// A navigation that may look around with the mouse, holding the container's pointer lock while it does.
class TTarnMouseLookNavigation : public TTarnNavigation {
    TARN_COMPONENT

    /// A tenth of a degree, in radians.
    static constexpr float DefaultMouseLookSensitivity = 0.0017453292f;

    TTarnMouseLookNavigation();
    ~TTarnMouseLookNavigation() override;

    /// Radians of turn for each unit of motion under the pointer lock.
    float MouseLookHorizontalSensitivity() const { return FMouseLookHorizontalSensitivity; }
    void SetMouseLookHorizontalSensitivity(float value) { FMouseLookHorizontalSensitivity = value; }
    float MouseLookVerticalSensitivity() const { return FMouseLookVerticalSensitivity; }
    void SetMouseLookVerticalSensitivity(float value) { FMouseLookVerticalSensitivity = value; }
    bool InvertVerticalMouseLook() const { return FInvertVerticalMouseLook; }
    void SetInvertVerticalMouseLook(bool value) { FInvertVerticalMouseLook = value; }

    /// Whether mouse look is wanted. It takes effect while InternalUsingMouseLook.
    bool MouseLook() const { return FMouseLook; }
    void SetMouseLook(bool value);

    /// Mouse look is wanted, ordinary input is used, and the container's size is known.
    bool InternalUsingMouseLook();

    bool Motion(const TInputMotion& event) override;
    void Update(float secondsPassed, bool& handleInput) override;
    void ReleasePointerLock() override;
    void InternalSetContainer(TTarnContainer* container) override;

protected:
    /// A motion under the pointer lock, already scaled by the sensitivities.
    virtual void ProcessMouseLookDelta(const TVector2& /*delta*/) {}

private:
    bool ControlsPointerLock() const;
    void UpdateContainerPointerLock(bool forceRelease);
    void PointerLockCancelled(TTarnAbstractPointerLock&) { SetMouseLook(false); }

    float FMouseLookHorizontalSensitivity = DefaultMouseLookSensitivity;
    float FMouseLookVerticalSensitivity = DefaultMouseLookSensitivity;
    bool FInvertVerticalMouseLook = false;
    bool FMouseLook = false;
    /// Whether the navigation wanted the pointer lock at its last check.
    bool FWantedPointerLock = false;
};

} // namespace tarn
