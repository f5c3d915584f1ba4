/*
 * Lets outside code supply the state of controllers: the setters write straight into the list of
 * the TGameControllers given at construction, so Initialize and Poll have nothing to do. SetCount
 * has to come before the setters, since Find accepts an index only within the current list.
 */
#include "input/ExplicitControllers.h"

#include "base/Log.h"

namespace tarn {

void TExplicitControllerManagerBackend::SetCount(size_t count)
{
    // This replaces the elements, so pointers from an earlier Find no longer hold. OnChange comes
    // afterwards and sees the new list.
    FControllers.FList.assign(count, {});
    if (FControllers.OnChange)
        FControllers.OnChange(FControllers);
}

// Gives null after the warning, and the setters then skip their write. `setter` completes the name
// in the message, as in "TarnApp_ControllerAxisLeft".
TGameController* TExplicitControllerManagerBackend::Find(int index, std::string_view setter)
{
    if (index >= 0 && static_cast<size_t>(index) < FControllers.Count())
        return &FControllers[index];

    WritelnWarning("",
                   "Controller index {} given to TarnApp_Controller{} is incorrect. Current controller count (given to "
                   "TarnApp_ControllerCount) is {}.",
                   index, setter, FControllers.Count());
    return nullptr;
}

void TExplicitControllerManagerBackend::SetAxisLeft(int index, const TVector2& value)
{
    if (TGameController* controller = Find(index, "AxisLeft"))
        controller->AxisLeft = value;
}

void TExplicitControllerManagerBackend::SetAxisRight(int index, const TVector2& value)
{
    if (TGameController* controller = Find(index, "AxisRight"))
        controller->AxisRight = value;
}

void TExplicitControllerManagerBackend::SetAxisLeftTrigger(int index, float value)
{
    if (TGameController* controller = Find(index, "AxisLeftTrigger"))
        controller->AxisLeftTrigger = value;
}

void TExplicitControllerManagerBackend::SetAxisRightTrigger(int index, float value)
{
    if (TGameController* controller = Find(index, "AxisRightTrigger"))
        controller->AxisRightTrigger = value;
}

void TExplicitControllerManagerBackend::SetButton(int index, TGameControllerButton button, bool pressed)
{
    if (TGameController* controller = Find(index, "Button"))
        controller->InternalPressedToReport.Set(button, pressed);
}

} // namespace tarn
