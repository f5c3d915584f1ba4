#pragma once

#include "base/component/Component.h"
#include "base/component/ComponentList.h"
#include "input/InputEvents.h"

namespace tarn {

class TTarnContainer;

/// A way to trigger a shortcut with a game controller.
class TInputShortcutBinding : public TTarnComponent {
    TARN_COMPONENT

    /// A controller index that stands for all of them.
    static constexpr int AnyController = -1;

    /// How far it is held: above 0 and up to 1, or 0 when it is not.
    virtual float HowMuchPressed(const TTarnContainer&) const { return 0; }
    virtual bool IsEvent(const TInputPressRelease&) const { return false; }
    virtual std::string ToString() const { return {}; }
};

enum class TGameControllerAxis { gaLeftStick, gaRightStick, gaLeftTrigger, gaRightTrigger };

/// One direction of a stick, or a trigger. It has no events.
class TInputShortcutBindingControllerAxis : public TInputShortcutBinding {
    TARN_COMPONENT

    static constexpr float DefaultDeadZone = 0.1f;

    explicit TInputShortcutBindingControllerAxis(TGameControllerAxis axis = TGameControllerAxis::gaLeftStick,
                                                 bool positive = true, int coord = 0,
                                                 int controllerIndex = AnyController)
        : Axis(axis), Positive(positive), Coord(coord), ControllerIndex(controllerIndex)
    {}

    TGameControllerAxis Axis;
    bool Positive;
    /// 0 for X, 1 for Y.
    int Coord;
    int ControllerIndex;
    /// Up to this far from the centre counts as released.
    float DeadZone = DefaultDeadZone;

    float HowMuchPressed(const TTarnContainer& container) const override;
    std::string ToString() const override;
};

class TInputShortcutBindingControllerButton : public TInputShortcutBinding {
    TARN_COMPONENT

    explicit TInputShortcutBindingControllerButton(TGameControllerButton button = TGameControllerButton::gbNorth,
                                                   int controllerIndex = AnyController)
        : Button(button), ControllerIndex(controllerIndex)
    {}

    TGameControllerButton Button;
    int ControllerIndex;

    float HowMuchPressed(const TTarnContainer& container) const override;
    bool IsEvent(const TInputPressRelease& event) const override;
    std::string ToString() const override;
};

/// Owns its bindings; one that is freed leaves it.
class TInputShortcutBindingList : public TTarnComponent {
public:
    template <class T, class... TArgs>
    T& Add(TArgs&&... args)
    {
        T& binding = Create<T>(std::forward<TArgs>(args)...);
        FItems.Add(binding);
        return binding;
    }

    size_t Count() const { return FItems.Count(); }
    TInputShortcutBinding& operator[](size_t index) const { return FItems[index]; }
    void Clear() { DestroyComponents(); }

private:
    TComponentList<TInputShortcutBinding> FItems;
};

} // namespace tarn
