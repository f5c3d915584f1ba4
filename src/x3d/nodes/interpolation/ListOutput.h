#pragma once

#include "base/Guards.h"
#include "x3d/fields/Event.h"

#include <array>

namespace tarn {

/// Sends lists of a field type frame after frame without allocating. It takes turns between two arrays, because the
/// receiving field shares the one that it got last.
template <class TField>
class TListOutput {
public:
    /// `fill` gets a vector with old items in it, and leaves there the items to send.
    template <class TFill>
    void Send(TX3DEvent& event, const TX3DTime& time, TPartialSend* partialSend, TFill&& fill)
    {
        // A route may lead back here while a value is still being delivered.
        TField nested;
        TField& value = FSending ? nested : NextBuffer();
        const TScopedValue sending(FSending, true);

        fill(value.EditItems());
        event.SendTemporary(value, time, partialSend);
    }

private:
    TField& NextBuffer()
    {
        if (!FBuffers)
            FBuffers = std::make_unique<std::array<TField, 2>>();
        FUseSecond = !FUseSecond;
        return (*FBuffers)[FUseSecond];
    }

    std::unique_ptr<std::array<TField, 2>> FBuffers;
    bool FUseSecond = false;
    bool FSending = false;
};

} // namespace tarn
