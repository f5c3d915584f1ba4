#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarn {

/// The warnings since the last load. A warning of several lines counts once.
class TSceneWarnings {
public:
    /// Beyond this the list only says that there were more, and the rest go to the log alone.
    static constexpr size_t MaxCount = 1000;

    /// False once the list is full.
    bool Add(std::string_view warning);
    void Clear();

    /// Where the list ends now, to drop later all that came before.
    struct TMark {
        size_t Count = 0;
        size_t Lines = 0;
    };
    TMark Mark() const { return {FCount, FLines.size()}; }
    /// Keeps only the warnings that came after the mark.
    void DropBefore(TMark mark);

    const std::vector<std::string>& Lines() const { return FLines; }
    size_t Count() const { return FCount; }
    /// As the warnings button shows it.
    std::string Caption() const;

    /// Whether the list changed since the last call. Those who show the count ask once a frame, so that a load with a
    /// thousand warnings lays the window out once rather than a thousand times.
    bool TakeChanged() { return std::exchange(FChanged, false); }

private:
    void AddLines(std::string_view text);

    std::vector<std::string> FLines;
    size_t FCount = 0;
    bool FChanged = false;
};

} // namespace tarn
