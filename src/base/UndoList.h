#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace tarn {

/// Changes to put back: each is undone when the list goes, the last first, so that a value changed twice comes back
/// to the first one.
class TUndoList {
public:
    TUndoList() = default;
    TUndoList(const TUndoList&) = delete;
    TUndoList& operator=(const TUndoList&) = delete;
    ~TUndoList()
    {
        for (auto undo = FUndo.rbegin(); undo != FUndo.rend(); ++undo)
            (*undo)();
    }

    void Add(std::function<void()> undo) { FUndo.push_back(std::move(undo)); }

private:
    std::vector<std::function<void()>> FUndo;
};

} // namespace tarn
