#include "input/GameControllers.h"

#include "base/CheckedIndex.h"

namespace tarn {

std::string_view TGameController::ButtonCaption(TGameControllerButton button)
{
    // clang-format off
    constexpr std::string_view Captions[] = {
        "Y", "B", "A", "X", "Left Bumper", "Right Bumper", "Left Stick Click", "Right Stick Click",
        "D-Pad Up", "D-Pad Right", "D-Pad Down", "D-Pad Left", "View", "Menu", "Guide", "Share"};
    // clang-format on
    return Captions[static_cast<size_t>(button)];
}

TGameControllerButtonMeaning TGameController::ButtonMeaning(TGameControllerButton button)
{
    using enum TGameControllerButtonMeaning;
    if (button == TGameControllerButton::gbSouth)
        return gmConfirm;
    return button == TGameControllerButton::gbEast ? gmCancel : gmNone;
}

void TGameControllers::SetBackend(std::unique_ptr<TInternalControllerManagerBackend> backend)
{
    FBackend = std::move(backend);
    InternalConnected();
}

void TGameControllers::Initialize()
{
    FInitialized = true;
    FList.clear();
    if (FBackend)
        FBackend->Initialize(FList);
    if (OnChange)
        OnChange(*this);
}

void TGameControllers::InternalPoll()
{
    if (FInitialized && FBackend && !FBackend->Poll(FList))
        InternalDisconnected();
}

void TGameControllers::InternalConnected()
{
    if (FInitialized)
        Initialize();
}

TGameController& TGameControllers::operator[](size_t index)
{
    return CheckedItem(FList, index);
}

TGameControllers& Controllers()
{
    static TGameControllers controllers;
    return controllers;
}

} // namespace tarn
