#pragma once

#include "base/Errors.h"
#include "base/Log.h"
#include "x3d/graph/Instancing.h"

#include <exception>

namespace tarn {

/// A read of a file that counts the copies of its instances in place of making them, to tell before any is made
/// whether they pass what the load may copy. While it lives, the warnings of its thread are held back.
class TCountedRead {
public:
    /// Counts by `instancing`, the reader's, while `parse` reads the file. Its errors, but for the refusal, the real
    /// read would end in too.
    template <class TParse>
    void Read(TX3DInstancing& instancing, TParse&& parse)
    {
        const TX3DInstancing::TCounting& counting = instancing.Counting.emplace();
        try {
            parse();
        } catch (const EError&) {
            // The count ended, by the refusal or by what the real read also meets.
        }
        FRefusal = counting.Refusal;
        FWarningsBefore = counting.WarningsBefore;
    }

    /// The error that the load would end in, after saying the warnings that it would give first; null where the
    /// copies stay within what the load may copy, or the count cannot tell.
    std::exception_ptr Refusal()
    {
        if (FRefusal)
            FHeld.Say(FWarningsBefore);
        return FRefusal;
    }

private:
    THeldWarnings FHeld;
    std::exception_ptr FRefusal;
    size_t FWarningsBefore = 0;
};

} // namespace tarn
