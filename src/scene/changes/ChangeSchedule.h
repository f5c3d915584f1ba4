#pragma once

#include <optional>

namespace tarn {

/// Puts off the rebuilding of a scene until the outermost of nested blocks ends.
class TChangeSchedule {
public:
    struct TRebuild {
        bool OnlyAdditions = false;
    };

    bool IsOpen() const { return FDepth > 0; }
    void Open() { ++FDepth; }
    void Close() { --FDepth; }

    void Request(bool onlyAdditions) { Waiting = TRebuild{onlyAdditions && (!Waiting || Waiting->OnlyAdditions)}; }

    std::optional<TRebuild> Waiting;

    /// Whether the next rebuild must set up the shadow maps, even if the last found none.
    bool ShadowMapsChanged = false;

private:
    unsigned FDepth = 0;
};

} // namespace tarn
