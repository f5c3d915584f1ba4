#pragma once

#include "input/GameControllers.h"

namespace tarn {

/// Controllers whose state is told by outside code. A setter only warns about an index that no controller has.
class TExplicitControllerManagerBackend final : public TInternalControllerManagerBackend {
public:
    explicit TExplicitControllerManagerBackend(TGameControllers& controllers) : FControllers(controllers) {}

    /// Replaces all controllers with that many idle ones.
    void SetCount(size_t count);

    void SetAxisLeft(int index, const TVector2& value);
    void SetAxisRight(int index, const TVector2& value);
    void SetAxisLeftTrigger(int index, float value);
    void SetAxisRightTrigger(int index, float value);
    void SetButton(int index, TGameControllerButton button, bool pressed);

private:
    void Initialize(std::vector<TGameController>&) override {}
    bool Poll(std::vector<TGameController>&) override { return true; }

    TGameController* Find(int index, std::string_view setter);

    TGameControllers& FControllers;
};

} // namespace tarn
