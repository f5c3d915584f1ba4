/*
 * Holds the list of controllers and the backend that fills and polls it. Until Initialize has run,
 * polling does nothing and a new backend is merely stored. An explicit backend is a special case,
 * as outside code fills the list through it.
 */
#include "input/GameControllers.h"

#include "base/CheckedIndex.h"
#include "input/ExplicitControllers.h"

namespace tarn {

// Captions follow the order of TGameControllerButton, so gbSouth, at position 2, gives "A". A new
// button needs its caption at the same position.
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

TExplicitControllerManagerBackend* TGameControllers::ExplicitBackend() const
{
    return dynamic_cast<TExplicitControllerManagerBackend*>(FBackend.get());
}

TExplicitControllerManagerBackend& TGameControllers::InternalExplicitBackend()
{
    if (!ExplicitBackend()) {
        FBackend = std::make_unique<TExplicitControllerManagerBackend>(*this);
        Initialize();
    }
    return *ExplicitBackend();
}

void TGameControllers::Initialize()
{
    FInitialized = true;
    // Clearing the list here would lose the controllers made by SetCount, which also calls
    // OnChange itself.
    if (ExplicitBackend())
        return;

    FList.clear();
    if (FBackend)
        FBackend->Initialize(FList);
    // Called even without a backend, when the list has just been emptied.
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
